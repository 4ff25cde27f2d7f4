/*
 * Drives a StudioModel through correcting, transcribing and exporting captions, with a hand-moved
 * clock and a scripted speech engine in place of real ones. The shared fixture gives the model a
 * project and two lines; a derived one adds a real media file and the engine. Work ends
 * asynchronously, so tests spin the event loop until a state is reached before they compare it.
 * Restyles are counted as sleeps on the clock, and results are read back from the side file, the
 * cache or the written subtitles.
 */
#include "capture/studio/StudioModel.h"

#include "capture/studio/StudioTranscript.h"
#include "capture/transcripts/LongTranscriber.h"
#include "capture/transcripts/TranscriptCache.h"
#include "llm/speech/SpeechEngine.h"
#include "support/MediaFixtures.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

// The studio's captions over a ten-second recording in a temporary folder:
// a corrected line and the subtitle files written beside the recording.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Model = ::tarnwick::StudioModel;

class CaptionsTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        // The recording is only a path at this point. Tests that transcribe create the file
        // themselves, and the export tests rely on the folder starting out empty.
        folder = temp.folder(u"talks"_s);
        recording = QUrl::fromLocalFile(folder + u"/talk.mov"_s);
        StudioRender::Project project;
        project.url = recording;
        project.source.size = {64, 48};
        project.source.duration = 10;
        model.setUrl(recording);
        model.setProject(project);
        model.setTranscript({{1, 2, u"Hello"_s}, {5, 6, u"World"_s}});
    }
    void TearDown() override
    {
        // An edit leaves a restyle sleeping on the manual clock, which moves only when told to.
        // Advancing it and waiting for the sleepers to finish lets that work end while the model
        // is still alive.
        clock->advance(1s);
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }
    // A file that can't be opened reads as empty text, so a missing export fails the comparison
    // with the expected text.
    static QString read(const QUrl& file)
    {
        QFile in(file.toLocalFile());
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }
    // Starts from the model's current style, so everything but the trim and the cuts is kept.
    void edit(double trimStart, QList<TimeSpan> cuts)
    {
        StudioStyle style = model.style();
        style.trimStart = trimStart;
        style.cuts = std::move(cuts);
        model.setStyle(style);
    }

    QString folder;
    QUrl recording;
    // Must stay declared before the model: members are initialised in this order, and the model is
    // built from the clock.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    Model model{clock};
};

// Answers every stretch with the lines it is given, on the stretch's time
// line; `heard` runs first on each call.
class ScriptedSpeech final : public SpeechEngine {
public:
    std::vector<SpeechSegment> lines{{0.5, 1.5, u"Hello there"_s}};
    std::function<void()> heard = [] {};
    int calls = 0;

    // The scripted lines count from the start of the stretch. The offset moves them onto the
    // recording's time, so 0.5–1.5 in a stretch at 30 becomes 30.5–31.5. The copy keeps the script
    // unchanged for the next call.
    QCoro::Task<Result> transcribeSegments(const std::vector<float>&, const QString&, bool, double offset) override
    {
        ++calls;
        heard();
        std::vector<SpeechSegment> said = lines;
        for (SpeechSegment& line : said) {
            line.start += offset;
            line.end += offset;
        }
        co_return Result{said, u"en"_s};
    }
};

class StudioCaptions : public CaptionsTest {
protected:
    // The recording with a tone that counts as speech; the engine handed to
    // the model, none for an engine that is not ready.
    void speaking(bool ready = true)
    {
        // Makes four seconds of grey video with a 300 Hz tone. The project still says ten seconds;
        // only the sound has to be real. A failure here leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(test::makeWithFfmpeg(recording.toLocalFile(),
                                         {"-f", "lavfi", "-i", "color=gray:s=64x48:r=5:d=4", "-f", "lavfi", "-i",
                                          "sine=frequency=300:duration=4", "-c:v", "libx264", "-preset", "ultrafast",
                                          "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"}));
        // Counts how often the model asks for an engine, apart from how often the engine is run; a
        // null engine stands for one that is not ready.
        model.setSpeech([this, ready]() -> QCoro::Task<std::shared_ptr<SpeechEngine>> {
            ++asked;
            co_return ready ? engine : nullptr;
        });
    }
    QUrl cacheFile() const { return ClipFinder::cacheURL(recording, ClipFinder::cacheFolder()); }
    // Returns whether the run finished, so a caller can stop the test if the wait ran out.
    bool ended() const { return test::spinUntil([this] { return !model.transcribing(); }); }

    std::shared_ptr<ScriptedSpeech> engine = std::make_shared<ScriptedSpeech>();
    int asked = 0;
};
class ExportSrt : public CaptionsTest {};

TEST_F(StudioCaptions, ALineIsCorrectedSavedAndRestyledOnlyInsideTheList)
{
    const QList<CaptionLine> before = model.transcript();
    // One below the first index and one past the last, the nearest positions that are not in the
    // list.
    for (const qsizetype outside : {qsizetype(-1), before.size()}) {
        model.editCaption(outside, u"Nope"_s);
        EXPECT_EQ(model.transcript(), before) << outside;
        EXPECT_TRUE(clock->sleeps().isEmpty()) << outside << ": no restyle";
    }
    model.editCaption(1, u"Wörld"_s);
    EXPECT_EQ(model.transcript(), (QList<CaptionLine>{{1, 2, u"Hello"_s}, {5, 6, u"Wörld"_s}}));
    EXPECT_EQ(clock->sleeps().size(), 1) << "restyled";
    // The save lands after the call has returned, so the file is polled until it matches the list
    // in memory.
    EXPECT_TRUE(test::spinUntil([&] {
        return StudioTranscript::load(recording, Model::tracksFolder()) == model.transcript();
    })) << "saved as the recording's side file";
}

TEST_F(StudioCaptions, AKeystrokeAfterAnotherLeavesTheLastTextInTheSideFile)
{
    // Each keystroke saves the whole list; writes landing out of order
    // would leave an older text on disk.
    QString typed;
    // The text grows by one letter a turn, up to 120, so each save differs and an older one can be
    // told from the last.
    for (int key = 0; key < 120; ++key) {
        typed += QChar(u'a' + key % 26);
        model.editCaption(0, typed);
    }
    const auto onDisk = [&] { return StudioTranscript::load(recording, Model::tracksFolder()); };
    ASSERT_TRUE(test::spinUntil([&] { return onDisk() == model.transcript(); }));
    // Real time, not the manual clock: a late write from another thread gets the chance to land
    // before the file is read again.
    QThread::msleep(300);
    EXPECT_EQ(onDisk(), model.transcript()) << "no earlier write lands after the last";
}

TEST_F(StudioCaptions, TwoCallsMakeOneRunWhoseLinesBecomeTheCaptions)
{
    speaking();
    QList<double> progress;
    QObject::connect(&model, &Model::transcribeProgressChanged, [&] { progress.append(model.transcribeProgress()); });
    model.transcribe();
    // The second call comes while the first is still running and must be ignored: one request for
    // an engine, one call to it.
    model.transcribe();
    EXPECT_TRUE(model.transcribing());
    ASSERT_TRUE(ended());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(engine->calls, 1);
    EXPECT_FALSE(model.transcribeError());
    EXPECT_EQ(model.transcript(), (QList<CaptionLine>{{0.5, 1.5, u"Hello there"_s}}));
    EXPECT_TRUE(model.style().captions);
    EXPECT_EQ(clock->sleeps().size(), 1) << "restyled";
    ASSERT_FALSE(progress.isEmpty());
    // Reported progress stops at 0.99, so a full bar is never shown while the run is still going.
    EXPECT_LE(*std::max_element(progress.begin(), progress.end()), 0.99);
    EXPECT_TRUE(ClipFinder::readCache(cacheFile())) << "cached for the next time";
    EXPECT_TRUE(test::spinUntil([&] {
        return StudioTranscript::load(recording, Model::tracksFolder()) == model.transcript();
    }));
}

TEST_F(StudioCaptions, ACachedTranscriptIsTakenWithoutHearingAndAnEmptyOneIsNot)
{
    speaking();
    ClipFinder::saveCache({{2, 3, u"From the cache"_s}}, cacheFile());
    model.transcribe();
    ASSERT_TRUE(ended());
    EXPECT_EQ(engine->calls, 0);
    // Progress stays at 0 because nothing was heard; the lines came straight from the cache.
    EXPECT_EQ(model.transcribeProgress(), 0);
    EXPECT_EQ(model.transcript(), (QList<CaptionLine>{{2, 3, u"From the cache"_s}}));

    // Replaces the cache with a valid but empty list. It must count as no transcript, or a
    // recording once cached without lines could never be heard again.
    QFile empty(cacheFile().toLocalFile());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.write("[]");
    empty.close();
    model.transcribe();
    ASSERT_TRUE(ended());
    EXPECT_EQ(engine->calls, 1) << "an empty cache is heard again";
    EXPECT_EQ(model.transcript(), (QList<CaptionLine>{{0.5, 1.5, u"Hello there"_s}}));
}

TEST_F(StudioCaptions, NoReadyEngineSaysSoBeforeTheCacheIsRead)
{
    speaking(false);
    // The cache holds a usable line on purpose: the engine is asked for first, so the run fails
    // without touching it.
    ClipFinder::saveCache({{2, 3, u"From the cache"_s}}, cacheFile());
    const QList<CaptionLine> before = model.transcript();
    model.transcribe();
    ASSERT_TRUE(ended());
    EXPECT_EQ(model.transcribeError(), SpeechEngine::Failure::noModel().message());
    EXPECT_EQ(model.transcript(), before);
}

TEST_F(StudioCaptions, NoSpeechSaysSoAndAStopSaysNothingBothKeepingTheCaptions)
{
    speaking();
    const QList<CaptionLine> before = model.transcript();
    const struct {
        const char* what;
        bool stop;
        std::optional<QString> error;
    } cases[] = {
        {"no speech", false, LongTranscriber::Failure::noSpeech().message()},
        {"stopped", true, std::nullopt},
    };
    for (const auto& each : cases) {
        // Both cases hear nothing and differ only in the cancel made during the engine's call. A
        // cancelled run must not be reported as one without speech, and the error left by the
        // first case has to be gone after the second.
        engine->lines.clear();
        engine->heard = [this, stop = each.stop] {
            if (stop)
                model.flag()->cancel();
        };
        model.transcribe();
        ASSERT_TRUE(ended()) << each.what;
        EXPECT_EQ(model.transcribeError(), each.error) << each.what;
        EXPECT_EQ(model.transcript(), before) << each.what;
        EXPECT_FALSE(model.style().captions) << each.what;
    }
}

TEST_F(ExportSrt, TheFileFollowsTheEdit)
{
    const struct {
        const char* what;
        double trimStart;
        QList<TimeSpan> cuts;
        QString text;
    } cases[] = {
        {"a cut over the second line", 0, {{4, 7}}, u"1\n00:00:01,000 --> 00:00:02,000\nHello\n"_s},
        {"and the start trimmed", 0.5, {{4, 7}}, u"1\n00:00:00,500 --> 00:00:01,500\nHello\n"_s},
    };
    for (const auto& each : cases) {
        // Clears the previous case's export, since a name already taken would get a number and the
        // check on the file name would fail.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + u'/' + name);
        // The cut from 4 to 7 swallows the line at 5–6. Trimming 0.5 s off the start moves the
        // first line from 1–2 to 0.5–1.5.
        edit(each.trimStart, each.cuts);
        const std::optional<QUrl> written = test::runTask(model.exportSRT());
        ASSERT_TRUE(written) << each.what;
        EXPECT_EQ(*written, QUrl::fromLocalFile(folder + u"/talk Studio.srt"_s)) << each.what;
        EXPECT_EQ(read(*written), each.text) << each.what;
    }
}

TEST_F(ExportSrt, ASecondFileIsNumberedAndTheFirstStays)
{
    const std::optional<QUrl> first = test::runTask(model.exportSRT());
    ASSERT_TRUE(first);
    QFile mark(first->toLocalFile());
    ASSERT_TRUE(mark.open(QIODevice::Append));
    // The mark tells the first file from a fresh export, so overwriting it would be noticed.
    mark.write("kept");
    mark.close();
    const std::optional<QUrl> second = test::runTask(model.exportSRT());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fileName(), "talk Studio 2.srt");
    EXPECT_TRUE(read(*first).endsWith(u"kept"_s));
    EXPECT_TRUE(read(*second).startsWith(u"1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n"_s));
}

TEST_F(ExportSrt, NothingIsWrittenWithoutCaptionsAndAFailedWriteSaysWhy)
{
    model.setTranscript({});
    // No captions is not an error: the export returns nothing, sets no message and leaves the
    // folder empty.
    EXPECT_EQ(test::runTask(model.exportSRT()), std::nullopt);
    EXPECT_FALSE(model.transcribeError());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // A folder taken away under the open recording refuses even root.
    model.setTranscript({{1, 2, u"Hello"_s}});
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(test::runTask(model.exportSRT()), std::nullopt);
    ASSERT_TRUE(model.transcribeError());
    // Only the beginning is compared, because the reason after the colon depends on the system.
    EXPECT_TRUE(model.transcribeError()->startsWith(u"“talk Studio.srt” couldn't be saved: "_s))
        << model.transcribeError()->toStdString();
}

} // namespace
} // namespace tarnwick
