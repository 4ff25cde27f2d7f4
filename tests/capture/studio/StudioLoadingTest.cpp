/*
 * Runs StudioModel's load and loadLast over small clips made with ffmpeg and checks the phase,
 * project, style, zooms and captions that come out. The clips are made once for a fixture and then
 * shared, so side files are written for the same talk clip and have to be in the tracks folder
 * before the load that reads them. A second fixture, derived from the first, hands loadLast lists
 * of files and checks which one it opens. The models run on a manual clock, and the teardown moves
 * it on so that nothing is left waiting on it.
 */
#include "capture/studio/StudioModel.h"

#include "capture/studio/CursorTrack.h"
#include "capture/studio/StudioSideFile.h"
#include "capture/studio/StudioTranscript.h"
#include "platform/store/Defaults.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// Opening a recording in the studio: the choice among the tool's files and
// the load of the recording with its side files, over real clips.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Model = ::tarnwick::StudioModel;
using Phase = Model::Phase;
using Zoom = StudioCamera::Zoom;

// The source clips, in one temporary folder. The talk has picture and sound, the stream is
// MPEG-TS, the voice has sound without a picture, and the camera clip is a short red video.
class Clips {
public:
    // The folder is a member and so exists before this body runs; the paths given to ffmpeg depend
    // on that.
    Clips()
    {
        // A minute at one frame a second, so the zooms' ends lie inside it.
        made = test::makeWithFfmpeg(talk(), {"-f", "lavfi", "-i", "color=gray:s=64x48:r=1:d=60", "-f", "lavfi", "-i",
                                             "sine=frequency=440:duration=60", "-c:v", "libx264", "-preset",
                                             "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"}) &&
               test::makeWithFfmpeg(stream(), {"-f", "lavfi", "-i", "color=gray:s=64x48:r=5:d=1", "-c:v", "mpeg2video",
                                               "-f", "mpegts"}) &&
               test::makeWithFfmpeg(voice(), {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac"}) &&
               test::makeWithFfmpeg(camera(), {"-f", "lavfi", "-i", "color=red:s=32x32:r=5:d=4", "-c:v", "libx264",
                                               "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    }
    QString talk() const { return folder.path() + u"/talk.mp4"_s; }
    QString stream() const { return folder.path() + u"/stream.ts"_s; }
    QString voice() const { return folder.path() + u"/voice.mp4"_s; }
    QString camera() const { return folder.path() + u"/camera.mov"_s; }

    test::TempFolder folder;
    // True once the four ffmpeg runs have succeeded. The && chain stops at the first failure, so
    // the clips after it are not made.
    bool made = false;
};

// Holds the shared clips, and for each test a clock of its own and the model under test. The
// statics are inherited, so the derived fixture makes its own set of clips after this one has
// deleted the first.
class StudioLoading : public test::TempHomeTest {
protected:
    // Made on the heap when the suite starts, not as a static object, so ffmpeg does not run while
    // the program is still starting up.
    static void SetUpTestSuite() { clips = new Clips; }
    static void TearDownTestSuite()
    {
        delete clips;
        // The derived fixture sets the same pointer again when its own tests begin.
        clips = nullptr;
    }
    // A fatal failure in SetUp skips the test's body, so no test runs against clips that were not
    // made.
    void SetUp() override { ASSERT_TRUE(clips->made); }
    void TearDown() override
    {
        // The model goes before the clock moves, so it cannot act on the second that passes. The
        // clock then ends the waits still open, and the event loop runs until none is left.
        model.reset();
        clock->advance(1s);
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    static QUrl talk() { return QUrl::fromLocalFile(clips->talk()); }

    // Loads `url` to its end in a new model. The model it replaces is destroyed, so a reference
    // from an earlier call must not be used after this one.
    Model& loaded(const QUrl& url = talk())
    {
        model = std::make_unique<Model>(clock);
        test::runTask(model->load(url));
        return *model;
    }

    // Writes the side file that makes the talk clip a recording with a cursor track. Without
    // `cameraOffset` the track names no camera.
    static void writeTrack(const QList<double>& clicks, std::optional<double> cameraOffset = std::nullopt)
    {
        CursorTrack track;
        // The pointer rests in the middle from second 0 to second 60, so the clicks alone decide
        // the zooms.
        track.points = {{0, 0.5, 0.5, 0}, {60, 0.5, 0.5, 0}};
        for (const double t : clicks)
            track.clicks.append({t, 0.5, 0.5, -1});
        track.cameraOffset = cameraOffset;
        track.audioTracks = QStringList{u"mic"_s};
        // A failed ASSERT leaves this helper but not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(track.save(talk(), Model::tracksFolder()));
    }
    // Takes raw text instead of a StudioStyle, so a test can store JSON with odd keys, or text
    // that is not JSON.
    static void writeStyle(const QByteArray& text)
    {
        ASSERT_TRUE(StudioSideFile::write(talk(), Model::tracksFolder(), u".style.json"_s, text, "style"));
    }
    // A look remembered from another recording, told apart by its padding.
    static StudioStyle rememberLook()
    {
        StudioStyle look;
        look.padding = 0.27;
        StudioStyle::remember(look, Defaults::standard());
        // The look is read back from the store, so a test compares with what a load would find
        // there, not with what was put in.
        return StudioStyle::lastUsed(Defaults::standard());
    }

    static Clips* clips;
    // Shared with the model. Declared before it, so the model would be destroyed first even
    // without TearDown.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::unique_ptr<Model> model;
};

Clips* StudioLoading::clips = nullptr;

TEST_F(StudioLoading, ARecordingWithItsSideFilesOpensWhole)
{
    // Comes before the camera file: QFile::copy makes no folders, and saving the track leaves the
    // tracks folder in place.
    writeTrack({1.0, 2.5, 30.0}, 0.5);
    const QString cameraFile = StudioSideFile::path(talk(), Model::tracksFolder(), u".camera.mov"_s);
    ASSERT_TRUE(QFile::copy(clips->camera(), cameraFile));
    const QList<CaptionLine> captions{{1, 2, u"Hello"_s}};
    ASSERT_TRUE(StudioTranscript::save(captions, talk(), Model::tracksFolder()));

    // Not done through loaded(), because the connection below must be there before the load starts
    // or the loading phase would be missed.
    model = std::make_unique<Model>(clock);
    QList<Phase> seen;
    QObject::connect(model.get(), &Model::phaseChanged, [&] { seen.append(model->phase()); });
    test::runTask(model->load(talk()));

    EXPECT_EQ(seen, (QList<Phase>{Phase::loading(), Phase::ready()}));
    ASSERT_TRUE(model->project());
    const StudioRender::Project& project = *model->project();
    EXPECT_EQ(model->url(), talk());
    EXPECT_EQ(project.source.size, QSizeF(64, 48));
    // The length is that of the encoded file, which need not be a minute exactly.
    EXPECT_NEAR(project.source.duration, 60, 0.1);
    ASSERT_TRUE(project.track);
    EXPECT_EQ(project.track->clicks.size(), 3);
    ASSERT_TRUE(project.camera);
    EXPECT_EQ(project.camera->offset, 0.5);
    // The captions are held twice, by the model as its transcript and by the project for drawing,
    // and the two must agree.
    EXPECT_EQ(model->transcript(), captions);
    EXPECT_EQ(project.captions, captions);
    // The clicks at 1.0 and 2.5 share one zoom and the click at 30 has its own, which makes two of
    // the three clicks.
    EXPECT_EQ(model->allZooms().size(), 2);
    EXPECT_TRUE(model->player().currentItem()) << "the preview is built";
}

TEST_F(StudioLoading, TheClicksGiveTheZooms)
{
    // A zoom runs from 0.9 s before its click to 2.1 s after it. Clicks at 1.0 and 2.5 give 0.1 to
    // 3.1 and 1.6 to 4.6, which overlap and become 0.1 to 4.6. A click at 59.5 would run to 61.6
    // and is held to the end.
    const struct {
        const char* what;
        QList<double> clicks;
        QList<Zoom> zooms;
    } cases[] = {
        {"two clicks close together join", {1.0, 2.5}, {{0.1, 4.6}}},
        {"two clicks apart stay apart", {1.0, 6.0}, {{0.1, 3.1}, {5.1, 8.1}}},
        {"a click near the end stops at the end", {59.5}, {{58.6, 60}}},
        {"a click after the end is ignored", {70}, {}},
    };
    for (const auto& each : cases) {
        writeTrack(each.clicks);
        const Model& studio = loaded();
        // Fatal, because the loop below uses the expected count as an index into the model's
        // zooms.
        ASSERT_EQ(studio.allZooms().size(), each.zooms.size()) << each.what;
        for (qsizetype i = 0; i < each.zooms.size(); ++i) {
            EXPECT_NEAR(studio.allZooms()[i].start, each.zooms[i].start, 1e-9) << each.what;
            // A zoom held to the end ends where the encoded minute does.
            const double end = each.zooms[i].end == 60 ? studio.duration() : each.zooms[i].end;
            EXPECT_NEAR(studio.allZooms()[i].end, end, 1e-9) << each.what;
        }
    }
}

// Other tests write a track for this same clip, so the test depends on the tracks folder being
// empty when it starts.
TEST_F(StudioLoading, AVideoWithoutSideFilesTakesTheLastLookAndNoZooms)
{
    const StudioStyle last = rememberLook();
    const Model& studio = loaded();
    ASSERT_EQ(studio.phase(), Phase::ready());
    EXPECT_FALSE(studio.project()->track);
    EXPECT_FALSE(studio.project()->camera);
    EXPECT_TRUE(studio.transcript().isEmpty());
    EXPECT_TRUE(studio.allZooms().isEmpty());
    EXPECT_EQ(studio.style(), last);
}

TEST_F(StudioLoading, TheSavedStyleIsReadLenientlyAndPutsThePlayheadAtTheTrim)
{
    const StudioStyle last = rememberLook();
    StudioStyle trimmed;
    trimmed.trimStart = 12;
    trimmed.padding = 0.05;
    const QByteArray strict = trimmed.toJson();
    QByteArray extraKey = strict;
    // Position 1 is just behind the opening brace, so the new key becomes the first one and the
    // text stays valid JSON.
    extraKey.insert(1, "\"unknownKey\":5,");
    const QByteArray missingKey = R"({"trimStart":12,"padding":0.05})";

    // JSON that is an object keeps the values it has, whatever keys are extra or missing. Text
    // that is no object falls back to the remembered look, and the load still ends ready.
    const struct {
        const char* what;
        QByteArray text;
        double trimStart;
        double padding;
    } cases[] = {
        {"the saved style", strict, 12, 0.05},
        {"an unknown key", extraKey, 12, 0.05},
        {"keys missing", missingKey, 12, 0.05},
        {"no object", "[1, 2]", last.trimStart, last.padding},
        {"no JSON", "padding: 3", last.trimStart, last.padding},
    };
    for (const auto& each : cases) {
        writeStyle(each.text);
        const Model& studio = loaded();
        ASSERT_EQ(studio.phase(), Phase::ready()) << each.what;
        EXPECT_EQ(studio.style().trimStart, each.trimStart) << each.what;
        EXPECT_EQ(studio.style().padding, each.padding) << each.what;
        // The model counts in source seconds and the player in output seconds: with a trim at 12
        // the model stands at 12 while the player stands at 0.
        EXPECT_EQ(studio.time(), each.trimStart) << each.what;
        EXPECT_TRUE(test::spinUntil([&] { return studio.player().currentTime() == 0; }))
            << each.what << ": the kept part starts the output";
    }
}

TEST_F(StudioLoading, AFileWithoutPictureFailsNamingItAndKeepsTheUrl)
{
    // An MP4 by its name that holds only sound, so the failure can come only from looking inside
    // the file.
    const QUrl voice = QUrl::fromLocalFile(clips->voice());
    const Model& studio = loaded(voice);
    EXPECT_EQ(studio.phase(),
              Phase::failed(u"\u201Cvoice.mp4\u201D has no video track. Choose a screen recording or another video."_s));
    EXPECT_EQ(studio.url(), voice);
    EXPECT_FALSE(studio.project());
}

// The choice among the tool's files: the last one the studio opens.
class OpenFirstRecording : public StudioLoading {
protected:
    // Writes a file with exactly these bytes. The checks are EXPECT because a failed ASSERT
    // returns nothing, which a function with a result cannot do.
    QUrl file(const QString& name, const QByteArray& bytes = {}) const
    {
        const QString path = temp.path() + u'/' + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    QUrl copy(const QString& from, const QString& name) const
    {
        const QString path = temp.path() + u'/' + name;
        // QFile::copy refuses to overwrite, so a file of that name has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(from, path));
        return QUrl::fromLocalFile(path);
    }
    // Which file the model opened; none when it started nothing.
    std::optional<QUrl> opened(const QList<QUrl>& files)
    {
        model = std::make_unique<Model>(clock);
        // Set up before loadLast, so that even a phase change at its very start is counted.
        QSignalSpy phases(model.get(), &Model::phaseChanged);
        test::runTask(model->loadLast(files));
        if (!model->url()) {
            EXPECT_EQ(phases.count(), 0) << "nothing started";
        }
        return model->url();
    }
};

TEST_F(OpenFirstRecording, TakesTheLastFileTheStudioOpens)
{
    const QUrl clip = copy(clips->talk(), u"clip.mov"_s);
    const QUrl upper = copy(clips->talk(), u"CLIP.MOV"_s);
    const QUrl notes = file(u"notes.txt"_s, "some notes");
    const QUrl talkFile = copy(clips->talk(), u"talk.mp4"_s);
    const QUrl stream = copy(clips->stream(), u"stream.ts"_s);
    // 26 bytes ten times over are 260, more than the 189 a transport stream needs here, so this
    // file is refused for its content and not for its length.
    const QUrl code = file(u"app.ts"_s, QByteArray("export const answer = 42;\n").repeated(10));
    // Transport stream packets are 188 bytes long and start with 0x47. Bytes 0 and 188 are thus
    // the starts of two packets in a row, and 189 bytes are the fewest that hold both.
    QByteArray syncBytes(189, 'x');
    syncBytes[0] = 0x47;
    syncBytes[188] = 0x47;
    const QUrl fake = file(u"fake.ts"_s, syncBytes);
    // Has the sync byte at the front but ends before byte 188, where the second one would be.
    QByteArray tooShort(100, 0x47);
    const QUrl shortFile = file(u"short.ts"_s, tooShort);

    const struct {
        const char* what;
        QList<QUrl> files;
        std::optional<QUrl> opened;
    } cases[] = {
        {"the last video", {clip, notes, talkFile}, talkFile},
        {"a later file that is no video", {talkFile, notes}, talkFile},
        {"an upper-case extension", {notes, upper}, upper},
        {"source code named .ts", {clip, code}, clip},
        {"a transport stream", {clip, stream}, stream},
        {"189 bytes with the sync bytes", {clip, fake}, fake},
        {"a .ts file under 189 bytes", {clip, shortFile}, clip},
        {"nothing the studio opens", {notes, code, shortFile}, std::nullopt},
        {"no files", {}, std::nullopt},
    };
    // The comparison is about the choice alone. The 189 bytes hold no video, yet they count as
    // opened, because the URL stays set when a load fails.
    for (const auto& each : cases)
        EXPECT_EQ(opened(each.files), each.opened) << each.what;
}

TEST_F(OpenFirstRecording, ARealTransportStreamLoads)
{
    const QUrl stream = copy(clips->stream(), u"stream.ts"_s);
    // Fatal, since the lines below reach through the model's project.
    ASSERT_EQ(opened({stream}), stream);
    EXPECT_EQ(model->phase(), Phase::ready());
    EXPECT_EQ(model->project()->source.size, QSizeF(64, 48));
}

} // namespace
} // namespace tarnwick
