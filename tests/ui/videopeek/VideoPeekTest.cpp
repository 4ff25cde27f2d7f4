/*
 * Follows the video peek from opening its panel to playing, preparing a copy with ffmpeg or
 * reporting a failure, without a real player or converter. The fixture's seams give the peek a
 * FakePeekWeb, an ffmpeg lookup that reads a member, and a cache folder in a temporary home. A
 * test shows a file, queues probe answers in `fake` and waits for the phase they lead to;
 * fakeFfmpeg() supplies a shell script whose duration and outcome the test picks. Waiting is by
 * condition, with fixed times only where a test proves that nothing more happens.
 */
#include "ui/videopeek/VideoPeek.h"

#include "media/previews/VideoPreviewTranscode.h"
#include "platform/files/NativePath.h"
#include "ui/videopeek/PeekOverlay.h"
#include "ui/videopeek/PeekPhases.h"

#include "FakePeekWeb.h"
#include "support/EventLoop.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::test {
namespace {

using Kind = PeekPhase::Kind;

// The default size of 0 × 0 stands for a player that reports no size, which leaves the panel as it
// is.
PeekProbeAnswer answer(const QString& kind, double width = 0, double height = 0)
{
    return {kind, width, height};
}

class VideoPeekTest : public TempHomeTest {
protected:
    // The lambdas capture the fixture, so a peek must not outlive its test. `ffmpeg` is read at
    // each lookup, not copied here, which lets a test install it while a peek is open.
    VideoPeek::Seams seams()
    {
        return {.makeWeb =
                    [this](QWidget* parent) {
                        auto made = std::make_unique<FakePeekWeb>(parent);
                        // Ownership goes to the peek with the return. `fake` only watches the
                        // player, is null until a peek makes one, and is valid no longer than that
                        // peek.
                        fake = made.get();
                        return made;
                    },
                .findFfmpeg = [this] { return ffmpeg; },
                .cacheFolder = temp / u"cache"_s};
    }
    // A stand-in for ffmpeg: the probe run reads one VP9 stream of 4 s; a
    // conversion writes its progress, waits `seconds` and then writes the
    // preview (or fails with `failure`).
    void fakeFfmpeg(const QByteArray& seconds, const QByteArray& failure = {})
    {
        // The arguments tell the two runs apart. Without -y the script prints the stream details
        // to its error output and exits with 1, as ffmpeg does when given no output file. With -y
        // the loop takes the word after -progress as the report and the last word as the output,
        // both without their file: prefix. `failure` is put between single quotes in the script,
        // so it must not contain one.
        const QByteArray script =
            "#!/bin/sh\n"
            "case \" $* \" in *' -y '*) ;; *) echo '  Duration: 00:00:04.00' >&2;"
            " echo '  Stream #0:0: Video: vp9, yuv420p, 320x240' >&2; exit 1;; esac\n"
            "report=; next=\n"
            "for a; do if [ \"$next\" = 1 ]; then report=${a#file:}; next=; fi; [ \"$a\" = -progress ] && next=1;"
            " part=${a#file:}; done\n"
            "printf 'out_time_us=2000000\\n' > \"$report\"\n"
            "sleep " + seconds + "\n"
            + (failure.isEmpty() ? QByteArray("echo preview > \"$part\"\n") : "echo '" + failure + "' >&2; exit 1\n");
        const QString path = temp.file(u"bin/ffmpeg"_s, script);
        // The script can be started only once it is executable.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ffmpeg = fileURL(path);
    }
    QUrl video(const QString& name) { return fileURL(temp.file(name, "not a video")); }
    // Waits for the watch to have asked the player `count` times in all.
    bool probed(int count) { return spinUntil([&] { return fake && fake->probes >= count; }, 10s); }
    // Compares the kind alone; a test that cares about the fraction or the text compares the whole
    // phase.
    bool inPhase(VideoPeek& peek, Kind kind) { return spinUntil([&] { return peek.model().phase().kind == kind; }, 30s); }

    FakePeekWeb* fake = nullptr;
    std::optional<QUrl> ffmpeg;
};

TEST_F(VideoPeekTest, OpensAPanelThatPlaysAndFitsTheVideo)
{
    VideoPeek peek(seams());
    const QUrl clip = video(u"clip.webm"_s);
    peek.show(clip);
    QWidget* panel = peek.panel();
    ASSERT_TRUE(panel && fake);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel->minimumSize(), QSize(360, 220));
    EXPECT_EQ(panel->windowTitle(), u"clip.webm"_s);
    EXPECT_EQ(peek.model().phase(), PeekPhase::loading());
    EXPECT_EQ(fake->loads, QList<QUrl>{clip});

    // No answer and "wait" both keep the watch going, and only the third answer settles the phase,
    // hence three probes.
    fake->answers = {std::nullopt, answer(u"wait"_s), answer(u"ok"_s, 100, 50)};
    const QPoint centre = panel->geometry().center();
    ASSERT_TRUE(inPhase(peek, Kind::playing));
    EXPECT_EQ(fake->probes, 3);
    EXPECT_EQ(panel->size(), QSize(480, 270));
    // Resizing keeps the panel's centre. One pixel of slack covers the rounding when an odd size
    // is halved.
    EXPECT_LE((panel->geometry().center() - centre).manhattanLength(), 1);
}

TEST_F(VideoPeekTest, AnOkWithoutASizeKeepsThePanelAndNoCommitAsksNothing)
{
    VideoPeek peek(seams());
    peek.show(video(u"a.mkv"_s));
    const QSize size = peek.panel()->size();
    fake->answers = {answer(u"ok"_s, 0, 0)};
    ASSERT_TRUE(inPhase(peek, Kind::playing));
    EXPECT_EQ(peek.panel()->size(), size);

    // A player that has not committed to the file is not asked.
    fake->commits = false;
    peek.show(video(u"b.mkv"_s));
    const int asked = fake->probes;
    // There is no event to wait for when no probe is due, so the loop just runs for a while.
    runEventLoop(800ms);
    EXPECT_EQ(fake->probes, asked);
    EXPECT_EQ(peek.model().phase(), PeekPhase::loading());
}

TEST(VideoPeekSize, TheVideoIsScaledIntoTheScreenAndNeverBelowTheLeast)
{
    struct Case {
        QSize video, screen, content;
    };
    // The room is 70 % of the screen, here 1008 × 630. A 3840 × 2160 video is scaled by 1008 /
    // 3840 = 0.2625 to 1008 × 567, while 640 × 360 fits and is not enlarged. The upright 1080 ×
    // 1920 becomes about 354 × 630, and its width is then raised to the least of 480.
    const Case cases[] = {
        {{100, 50}, {1440, 900}, {480, 270}},
        {{3840, 2160}, {1440, 900}, {1008, 567}},
        {{640, 360}, {1440, 900}, {640, 360}},
        {{1080, 1920}, {1440, 900}, {480, 630}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(peekContentSize(c.video, c.screen), c.content) << c.video.width() << "x" << c.video.height();
}

TEST_F(VideoPeekTest, WithoutFfmpegTheHintNamesTheExtension)
{
    struct Case {
        QString name;
        QString extension;
    };
    for (const Case& c : {Case{u"clip.mkv"_s, u"MKV"_s}, Case{u"noextension"_s, QString()}}) {
        VideoPeek peek(seams());
        peek.show(video(c.name));
        fake->answers = {answer(u"error"_s)};
        ASSERT_TRUE(inPhase(peek, Kind::needsFFmpeg));
        EXPECT_EQ(peek.model().phase(), PeekPhase::needsFFmpeg(c.extension));
        EXPECT_TRUE(peek.loaded().isEmpty());
    }
}

TEST_F(VideoPeekTest, AFailedLoadPreparesACopyUnlessItWasGivenUp)
{
    VideoPeek peek(seams());
    peek.show(video(u"clip.avi"_s));
    // These codes mean that the load was given up and say nothing about the file, so the peek goes
    // on waiting.
    for (const int code : {PeekWebView::kCancelledLoad, PeekWebView::kInterruptedLoad, PeekWebView::kHandedToPlugin})
        fake->failed(code);
    EXPECT_EQ(peek.model().phase(), PeekPhase::loading());
    // Another code counts as a real failure and leads to preparing a copy. With no ffmpeg set,
    // that ends at the hint, within the call itself.
    fake->failed(-6);
    EXPECT_EQ(peek.model().phase(), PeekPhase::needsFFmpeg(u"AVI"_s));
    // Once nothing is loading, a late failure changes nothing.
    fake->failed(-6);
    EXPECT_EQ(peek.model().phase(), PeekPhase::needsFFmpeg(u"AVI"_s));
}

TEST_F(VideoPeekTest, APreparedCopyPlaysAndWhenItFailsTooThePeekSaysSo)
{
    // The 0.8 s pause leaves the peek time to read the progress report before the conversion ends.
    fakeFfmpeg("0.8");
    VideoPeek peek(seams());
    const QUrl clip = video(u"clip.mkv"_s);
    peek.show(clip);
    fake->answers = {answer(u"novideo"_s)};
    ASSERT_TRUE(inPhase(peek, Kind::preparing));
    // The progress report reads 2 s of 4.
    ASSERT_TRUE(spinUntil([&] { return peek.model().phase() == PeekPhase::preparing(0.5); }, 20s));
    ASSERT_TRUE(inPhase(peek, Kind::loading));
    // The first load is the original and the second the prepared copy, found at the address that
    // cacheURL() gives for the same clip and folder.
    ASSERT_EQ(fake->loads.size(), 2);
    EXPECT_EQ(fake->loads.back(), VideoPreviewTranscode::cacheURL(clip, temp / u"cache"_s));
    EXPECT_TRUE(QFileInfo::exists(localPath(fake->loads.back())));

    // Until now the empty queue has answered "wait", which held the copy in the loading phase. An
    // error on the copy ends in failure and does not start another preparation.
    fake->answers = {answer(u"error"_s)};
    ASSERT_TRUE(inPhase(peek, Kind::failed));
    EXPECT_EQ(peek.model().phase(), PeekPhase::failed(u"This video can’t be played here."_s));
}

TEST_F(VideoPeekTest, APreparationsOwnFailureIsShown)
{
    fakeFfmpeg("0", "Invalid data found when processing input");
    VideoPeek peek(seams());
    peek.show(video(u"clip.ts"_s));
    fake->answers = {answer(u"error"_s)};
    ASSERT_TRUE(inPhase(peek, Kind::failed));
    // The text is what the script wrote to its error output, not the general message used when a
    // finished copy will not play.
    EXPECT_EQ(peek.model().phase().text, u"Invalid data found when processing input"_s);
}

TEST_F(VideoPeekTest, AnotherFileDuringPreparationDropsTheOldOne)
{
    fakeFfmpeg("20");
    VideoPeek peek(seams());
    peek.show(video(u"first.mkv"_s));
    fake->answers = {answer(u"error"_s)};
    ASSERT_TRUE(inPhase(peek, Kind::preparing));
    // Waits until the first run has put a file in the cache folder. Otherwise the later check for
    // an empty folder could pass before that run had begun.
    ASSERT_TRUE(spinUntil([&] { return !QDir(temp / u"cache"_s).entryList(QDir::Hidden | QDir::Files).isEmpty(); }, 20s));
    const QUrl second = video(u"second.mkv"_s);
    peek.show(second);
    EXPECT_EQ(peek.model().phase(), PeekPhase::loading());
    // The raised flag stops the old run, which leaves no work file behind,
    // and neither its progress nor its end reaches the peek.
    ASSERT_TRUE(spinUntil([&] { return QDir(temp / u"cache"_s).entryList(QDir::Hidden | QDir::Files).isEmpty(); }, 15s));
    runEventLoop(500ms);
    EXPECT_EQ(peek.model().phase(), PeekPhase::loading());
    EXPECT_EQ(peek.url(), second);
    EXPECT_EQ(fake->loads.back(), second);
}

TEST_F(VideoPeekTest, InstallingFfmpegAndComingBackStartsThePreparation)
{
    VideoPeek peek(seams());
    peek.show(video(u"clip.flv"_s));
    fake->answers = {answer(u"error"_s)};
    ASSERT_TRUE(inPhase(peek, Kind::needsFFmpeg));
    // Coming back with ffmpeg still absent looks again and leaves the hint in place.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(peek.model().phase().kind, Kind::needsFFmpeg);
    fakeFfmpeg("20");
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(peek.model().phase(), PeekPhase::preparing(0));
    peek.close();
}

TEST_F(VideoPeekTest, SpaceAndEscapeCloseAndTheClosedPanelIsReused)
{
    VideoPeek peek(seams());
    peek.show(video(u"clip.mkv"_s));
    QWidget* panel = peek.panel();
    // The result tells whether the key was taken: Return is left alone, while Space and Escape
    // close the panel.
    EXPECT_FALSE(fake->handleKey(Qt::Key_Return));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(fake->handleKey(Qt::Key_Space));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(peek.url().isEmpty());
    EXPECT_TRUE(peek.loaded().isEmpty());

    peek.show(video(u"other.mkv"_s));
    EXPECT_EQ(peek.panel(), panel);
    EXPECT_TRUE(fake->handleKey(Qt::Key_Escape));
    EXPECT_FALSE(panel->isVisible());

    // The close button keeps the panel too.
    peek.show(video(u"third.mkv"_s));
    // Closes the window directly and not through the peek, which must still forget its file and
    // keep the panel for the next show.
    panel->close();
    EXPECT_TRUE(peek.url().isEmpty());
    peek.show(video(u"fourth.mkv"_s));
    EXPECT_EQ(peek.panel(), panel);
    EXPECT_TRUE(panel->isVisible());

    // Without a close handler the keys are still swallowed.
    fake->onClose = nullptr;
    EXPECT_TRUE(fake->handleKey(Qt::Key_Space));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(VideoPeekTest, TheSameFileShownAgainReloadsFromTheStart)
{
    VideoPeek peek(seams());
    const QUrl clip = video(u"clip.mkv"_s);
    peek.show(clip);
    fake->answers = {answer(u"ok"_s, 640, 360)};
    ASSERT_TRUE(inPhase(peek, Kind::playing));
    peek.close();
    peek.show(clip);
    EXPECT_EQ(peek.model().phase(), PeekPhase::loading());
    // Closing forgets what was loaded, so the same address is loaded a second time and not taken
    // as already there.
    EXPECT_EQ(fake->loads, (QList<QUrl>{clip, clip}));
}

TEST_F(VideoPeekTest, LeavingTheApplicationHidesAndPausesAndComingBackShowsItAgain)
{
    VideoPeek peek(seams());
    peek.show(video(u"clip.mkv"_s));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(peek.panel()->isVisible());
    EXPECT_EQ(fake->pauses, 1);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(peek.panel()->isVisible());
    // Only leaving pauses the player; the count stays at 1 on return.
    EXPECT_EQ(fake->pauses, 1);
    EXPECT_EQ(peek.url().fileName(), u"clip.mkv"_s);

    // A panel closed before stays closed.
    peek.close();
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(peek.panel()->isVisible());
}

TEST(PeekStatusModelTest, AnEqualPhaseAnnouncesNothing)
{
    PeekStatusModel model;
    int changes = 0;
    QObject::connect(&model, &PeekStatusModel::phaseChanged, [&] { ++changes; });
    model.setPhase(PeekPhase::loading());
    model.setPhase(PeekPhase::preparing(0.5));
    model.setPhase(PeekPhase::preparing(0.5));
    model.setPhase(PeekPhase::preparing(0.75));
    model.setPhase(PeekPhase::failed(u"a"_s));
    model.setPhase(PeekPhase::failed(u"a"_s));
    // A new model is already in the loading phase, so the first call changes nothing. The changes
    // are to 0.5, to 0.75 and to the failure; the two repeats are silent.
    EXPECT_EQ(changes, 3);
}

} // namespace
} // namespace tarnwick::test
