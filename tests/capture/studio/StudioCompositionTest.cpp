/*
 * Checks how a recording is measured, how an edit turns it into pieces on an output timeline, and
 * how the camera video and transcript kept beside it are found and stored. Tests that need real
 * media share a folder of ffmpeg clips, while the composition tests build a Source by hand and
 * touch no file. There the source, an optional camera, the edit map, canvas size, style and track
 * names go into StudioComposition::make, and the segments that come out are compared number by
 * number. The compose test then checks that the instruction and the composition agree on canvas
 * and camera pieces. The transcript tests write, read and replace captions as JSON.
 */
#include "capture/studio/StudioCompose.h"
#include "capture/studio/StudioComposition.h"
#include "capture/studio/StudioError.h"
#include "capture/studio/StudioSideFile.h"
#include "capture/studio/StudioTranscript.h"

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using StudioRender::CameraClip;
using StudioRender::Source;
using StudioRender::StudioComposition;
using StudioRender::StudioError;
using Segment = StudioComposition::Segment;

// Clips made once by the ffmpeg program for every test here.
class StudioClips : public testing::Test {
protected:
    // gtest runs this once per suite name, and two aliases of this fixture name suites below, so
    // each of them gets its own folder. Tests within a suite share the clips and must leave them
    // unchanged.
    static void SetUpTestSuite()
    {
        // Has to come first, because path() reads the folder for every clip made below.
        folder = new test::TempFolder;
        const QString lavfi = u"lavfi"_s;
        // The explicit maps keep both sounds, since ffmpeg would otherwise pick a single audio
        // stream. Their order also fixes the track order: the 5 s tone becomes audio[0] and the 3
        // s tone audio[1].
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"screen.mp4"_s),
                                         {"-f", lavfi, "-i", "testsrc2=size=1280x720:rate=30:duration=5", "-f", lavfi,
                                          "-i", "sine=frequency=440:duration=5", "-f", lavfi, "-i",
                                          "sine=frequency=660:duration=3", "-map", "0", "-map", "1", "-map", "2",
                                          "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}));
        // Needs screen.mp4 from the step above. The picture is copied as stored, 1280 × 720, and
        // just the rotation tag is added, so the upright size can come from nothing but that tag.
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"phone.mp4"_s), {"-i", path(u"screen.mp4"_s), "-c", "copy",
                                                                 "-metadata:s:v:0", "rotate=90"}));
        // Has no audio input, so it stands for a recording without sound. Its 2 s length is also
        // what the camera test expects to read back.
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"silent.mp4"_s),
                                         {"-f", lavfi, "-i", "testsrc2=size=320x180:rate=24:duration=2", "-c:v",
                                          "libx264", "-preset", "ultrafast"}));
        // Sound without any picture: a readable media file that still has to be refused as a
        // recording or a camera.
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"clip.mp4"_s), {"-f", lavfi, "-i", "sine=duration=1", "-c:a", "aac"}));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        // Cleared so that the next suite using this fixture starts from null and not from a
        // deleted folder.
        folder = nullptr;
    }
    static QString path(const QString& name) { return folder->path() + u'/' + name; }
    static QUrl url(const QString& name) { return QUrl::fromLocalFile(path(name)); }

    static test::TempFolder* folder;
};

test::TempFolder* StudioClips::folder = nullptr;

using StudioSource = StudioClips;

// Covers the values the other steps build on. Durations get a tolerance of 0.1 s because encoded
// sound comes in whole AAC frames and need not end exactly at the requested second.
TEST_F(StudioSource, ReadsSizeRateDurationAndSoundTracks)
{
    const Source source = Source::load(url(u"screen.mp4"_s));
    EXPECT_EQ(source.size, QSizeF(1280, 720));
    EXPECT_NEAR(source.fps, 30, 1e-6);
    EXPECT_NEAR(source.duration, 5, 0.1);
    EXPECT_EQ(source.clockwise, 0);
    // Stops the test here if the count is wrong, since the next lines index both tracks.
    ASSERT_EQ(source.audioCount(), 2);
    EXPECT_NEAR(source.audio[0].end, 5, 0.1);
    EXPECT_NEAR(source.audio[1].end, 3, 0.1) << "the second sound is shorter";
    EXPECT_EQ(Source::load(url(u"silent.mp4"_s)).audioCount(), 0);
}

TEST_F(StudioSource, ATurnedRecordingReportsItsUprightSize)
{
    const Source source = Source::load(url(u"phone.mp4"_s));
    EXPECT_EQ(source.size, QSizeF(720, 1280));
    // The sign is left open, so 90 and -90 both pass; the swapped size above is what has to hold.
    EXPECT_NEAR(std::abs(source.clockwise), 90, 1e-6);
}

TEST_F(StudioSource, AFileWithoutPictureNamesItself)
{
    // One file opens but holds only sound, the other does not exist. Both must end in the same
    // kind of error with the same sentence, which differs by file name alone.
    for (const QString& name : {u"clip.mp4"_s, u"missing.mp4"_s}) {
        try {
            Source::load(url(name));
            ADD_FAILURE() << "no failure for " << name.toStdString();
        } catch (const StudioError& error) {
            EXPECT_EQ(error.kind(), StudioError::Kind::noVideo);
            EXPECT_EQ(error.message(), u"“"_s + name + u"” has no video track. Choose a screen recording or another video."_s);
        }
    }
}

// The detail is placed in the sentence unchanged. It also counts in comparisons: two errors of
// kind failed with details "a" and "b" are not equal, while two cancelled errors are.
TEST(StudioError, SentencesNameTheirDetail)
{
    EXPECT_EQ(StudioError::failed(u"nothing left after trimming and cuts"_s).message(),
              u"The video could not be saved: nothing left after trimming and cuts Try a smaller size or another folder."_s);
    EXPECT_EQ(StudioError::cancelled().message(), u"Stopped."_s);
    EXPECT_EQ(StudioError::cancelled(), StudioError::cancelled());
    EXPECT_FALSE(StudioError::failed(u"a"_s) == StudioError::failed(u"b"_s));
}

// A source as Source::load would give it, without a file.
Source sourceWith(int sounds, double duration = 60, double fps = 30)
{
    Source source;
    source.size = {1920, 1080};
    source.duration = duration;
    source.fps = fps;
    // Every sound spans the whole recording. A test that needs another span replaces the entry
    // afterwards.
    for (int index = 0; index < sounds; ++index)
        source.audio.append({0, duration});
    return source;
}

// An edit without trimming: it starts at 0 and has no set end, so only cuts and speeds change the
// length.
EditMap mapOf(double duration, QList<TimeSpan> cuts = {}, QList<SpeedSpan> speeds = {})
{
    return EditMap(duration, 0, std::nullopt, cuts, speeds);
}

// Segments are listed as source start, source end, output start, rate. Times may differ by
// rounding, but the rate must match exactly.
void expectSegments(const QList<Segment>& actual, const QList<Segment>& expected, const char* what)
{
    // The sizes are compared first because the loop indexes both lists. A mismatch leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype at = 0; at < actual.size(); ++at) {
        EXPECT_NEAR(actual[at].sourceStart, expected[at].sourceStart, 1e-9) << what << " " << at;
        EXPECT_NEAR(actual[at].sourceEnd, expected[at].sourceEnd, 1e-9) << what << " " << at;
        EXPECT_NEAR(actual[at].outputStart, expected[at].outputStart, 1e-9) << what << " " << at;
        EXPECT_EQ(actual[at].rate, expected[at].rate) << what << " " << at;
    }
}

// Separates two kinds of silence. A trim that starts at 70 s in a 60 s recording leaves nothing,
// yet the sound track still exists with no segments. A recording without sound has no entry in
// sounds at all.
TEST(StudioComposition, EmptyAndSilentEditsHaveEmptyTracksAndNoMix)
{
    const StudioComposition empty =
        StudioComposition::make(sourceWith(1), std::nullopt, EditMap(60, 70, std::nullopt, {}, {}), {1920, 1080}, {}, {});
    EXPECT_TRUE(empty.screen.isEmpty());
    EXPECT_EQ(empty.duration, 0);
    ASSERT_EQ(empty.sounds.size(), 1);
    EXPECT_TRUE(empty.sounds[0].segments.isEmpty());
    const StudioComposition silent =
        StudioComposition::make(sourceWith(0), std::nullopt, mapOf(60), {1920, 1080}, {}, {});
    EXPECT_TRUE(silent.sounds.isEmpty());
    // Without a camera the screen is the sole track a frame depends on.
    EXPECT_EQ(silent.requiredSourceTrackIDs, QList<int>{StudioComposition::kScreenTrack});
    EXPECT_FALSE(silent.camera);
    EXPECT_EQ(silent.renderSize, QSize(1920, 1080));
}

// Only a track named exactly "mic" gets micVolume; other names, missing names and tracks beyond
// the end of the list get systemVolume. With three tracks and the list {mic}, the volumes are 1.5,
// 0.5 and 0.5.
TEST(StudioComposition, SoundTracksTakeTheirVolumesByKind)
{
    StudioStyle style;
    style.systemVolume = 0.5;
    style.micVolume = 1.5;
    const struct {
        const char* what;
        int tracks;
        std::optional<QStringList> names;
        QList<double> volumes;
    } cases[] = {
        {"system and mic", 2, QStringList{u"system"_s, u"mic"_s}, {0.5, 1.5}},
        {"no names", 2, std::nullopt, {0.5, 0.5}},
        {"a short list", 3, QStringList{u"mic"_s}, {1.5, 0.5, 0.5}},
        {"a name that is not exactly mic", 1, QStringList{u"Mic"_s}, {0.5}},
    };
    for (const auto& each : cases) {
        const StudioComposition made =
            StudioComposition::make(sourceWith(each.tracks), std::nullopt, mapOf(60), {1920, 1080}, style, each.names);
        QList<double> volumes;
        for (const StudioComposition::Sound& sound : made.sounds)
            volumes.append(sound.volume);
        EXPECT_EQ(volumes, each.volumes) << each.what;
    }
}

TEST(StudioComposition, RatesShortenEveryTrackAlike)
{
    // Trimmed to 2…6 s and played at double speed: 4 s of source become 2 s of output. All three
    // tracks must carry the same numbers, or sound and camera would drift from the picture.
    const EditMap map(10, 2, 6, {}, {{0, 10, 2}});
    const CameraClip camera{QUrl(), 0, 60};
    const StudioComposition made = StudioComposition::make(sourceWith(1, 10), camera, map, {1920, 1080}, {}, {});
    expectSegments(made.screen, {{2, 6, 0, 2}}, "screen");
    expectSegments(made.sounds[0].segments, {{2, 6, 0, 2}}, "sound");
    expectSegments(*made.camera, {{2, 6, 0, 2}}, "camera");
    EXPECT_DOUBLE_EQ(made.duration, 2);
    EXPECT_DOUBLE_EQ(made.screen[0].outputEnd(), 2);
}

// Camera time is recording time minus the offset. With offset 2.5 the camera's second 0 falls at
// 2.5 s, and 7.5 s of it fit before the recording ends at 10. With offset -3 the camera is already
// at 3 s when the recording begins, so 3…13 is used.
TEST(StudioComposition, TheCameraFollowsItsOffset)
{
    const struct {
        const char* what;
        double offset;
        double cameraLength;
        EditMap map;
        QList<Segment> camera;
    } cases[] = {
        {"offset 2.5: camera 0 to 7.5 at +2.5", 2.5, 60, mapOf(10), {{0, 7.5, 2.5, 1}}},
        {"a camera shorter than the piece", 0, 4, mapOf(10), {{0, 4, 0, 1}}},
        {"0.01 s of camera is left out", 9.99, 60, mapOf(10), {}},
        {"a cut moves the camera along", 0, 60, mapOf(10, {{2, 5}}), {{0, 2, 0, 1}, {5, 10, 2, 1}}},
        {"a camera that starts earlier", -3, 60, mapOf(10), {{3, 13, 0, 1}}},
    };
    for (const auto& each : cases) {
        const CameraClip camera{QUrl(), each.offset, each.cameraLength};
        const StudioComposition made = StudioComposition::make(sourceWith(0, 10), camera, each.map, {1920, 1080}, {}, {});
        // The list is present even when every piece was left out, as in the 0.01 s case. A given
        // camera therefore still counts as a required track, unlike no camera at all.
        ASSERT_TRUE(made.camera) << each.what;
        expectSegments(*made.camera, each.camera, each.what);
        EXPECT_EQ(made.requiredSourceTrackIDs,
                  (QList<int>{StudioComposition::kScreenTrack, StudioComposition::kCameraTrack}));
    }
}

TEST(StudioComposition, SoundKeepsItsPlaceAgainstThePicture)
{
    // The sound begins after the picture and ends before it, so each piece is clipped to 1…8 s. Of
    // the kept picture 0…4 the sound covers 1…4 and starts at output 1, not 0. Of 6…10, which
    // plays from output 4, it covers 6…8.
    Source source = sourceWith(1, 10);
    source.audio[0] = {1, 8};  // sound from 1 s to 8 s
    const StudioComposition made =
        StudioComposition::make(source, std::nullopt, mapOf(10, {{4, 6}}), {1920, 1080}, {}, {});
    expectSegments(made.screen, {{0, 4, 0, 1}, {6, 10, 4, 1}}, "screen");
    expectSegments(made.sounds[0].segments, {{1, 4, 1, 1}, {6, 8, 4, 1}}, "sound");
}

TEST(StudioComposition, FrameRatesAreWholeAndCapped)
{
    const struct {
        double fps;
        int n;
    } cases[] = {{0, 30}, {std::numeric_limits<double>::quiet_NaN(), 30}, {1, 30}, {24.5, 25}, {29.97, 30},
                 {120, 60}, {23.976, 24}};
    for (const auto& each : cases)
        EXPECT_EQ(StudioComposition::frameRateFor(each.fps), each.n) << each.fps;
}

// Nothing here creates the two files named, so compose has to work from the values in the project
// alone.
TEST(StudioComposer, ThePreviewAndTheExportGetOneSceneMapAndTracks)
{
    StudioRender::Project project;
    project.url = QUrl::fromLocalFile(u"/videos/talk.mp4"_s);
    project.source = sourceWith(1, 20);
    project.camera = CameraClip{QUrl::fromLocalFile(u"/tracks/camera.mov"_s), 2, 30};
    StudioStyle style;
    style.outputSize = 720;
    style.cuts = {{5, 8}};
    style.speeds = {{10, 12, 2}};
    const StudioRender::Composed composed = StudioRender::compose(project, style);
    ASSERT_TRUE(composed.instruction.scene);
    EXPECT_EQ(composed.instruction.scene->canvas(), QSize(1280, 720));
    EXPECT_EQ(composed.composition.renderSize, composed.instruction.scene->canvas());
    EXPECT_EQ(composed.instruction.map, EditMap(20, 0, std::nullopt, style.cuts, style.speeds));
    // 20 s less the 3 s cut is 17; the 2 s from 10 to 12 play at double speed and take 1 s, which
    // leaves 16.
    EXPECT_DOUBLE_EQ(composed.composition.duration, 16);
    EXPECT_EQ(composed.instruction.cameraSegments, *composed.composition.camera);
    EXPECT_EQ(composed.instruction.screen, project.url);
    EXPECT_EQ(composed.instruction.scene->style(), style);
    project.camera.reset();
    const StudioRender::Composed alone = StudioRender::compose(project, style);
    // Without a camera the instruction holds an empty list, where the composition's own camera
    // value would be unset.
    EXPECT_TRUE(alone.instruction.cameraSegments.isEmpty());
    EXPECT_EQ(alone.composition.requiredSourceTrackIDs, QList<int>{StudioComposition::kScreenTrack});
}

using StudioCameraFile = StudioClips;

// Walks one side file through each way to fail before the case that succeeds. A camera needs a
// file at the side path, a video track in it, and an offset in the cursor track.
TEST_F(StudioCameraFile, OnlyAReadableVideoWithAnOffsetIsACamera)
{
    const test::TempFolder tracks;
    const QUrl tracksFolder = QUrl::fromLocalFile(tracks.path());
    const QUrl recording = url(u"screen.mp4"_s);
    CursorTrack track;
    track.cameraOffset = 1.25;
    const QString cameraPath = StudioSideFile::path(recording, tracksFolder, u".camera.mov"_s);
    EXPECT_FALSE(StudioRender::findCamera(recording, track, tracksFolder)) << "no file";
    ASSERT_TRUE(QFile::copy(path(u"clip.mp4"_s), cameraPath));
    EXPECT_FALSE(StudioRender::findCamera(recording, track, tracksFolder)) << "no video in it";
    // QFile::copy and the later steps need a free name, as copy refuses to overwrite an existing
    // file.
    QFile::remove(cameraPath);
    QFile text(cameraPath);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie");
    // Closed before the search so that the buffered text is really in the file.
    text.close();
    EXPECT_FALSE(StudioRender::findCamera(recording, track, tracksFolder)) << "unreadable";
    QFile::remove(cameraPath);
    ASSERT_TRUE(QFile::copy(path(u"silent.mp4"_s), cameraPath));
    const std::optional<CameraClip> camera = StudioRender::findCamera(recording, track, tracksFolder);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->offset, 1.25);
    EXPECT_NEAR(camera->duration, 2, 0.1);
    // The good file stays in place from here on, so the refusals below come from the missing
    // offset and the missing track alone.
    track.cameraOffset.reset();
    EXPECT_FALSE(StudioRender::findCamera(recording, track, tracksFolder)) << "no offset";
    EXPECT_FALSE(StudioRender::findCamera(recording, std::nullopt, tracksFolder)) << "no track";
}

TEST(SaveTranscript, ASecondSaveReplacesTheFirstAndReadsBack)
{
    const test::TempFolder tracks;
    // None of these nested folders exist yet; the first save has to make them.
    const QUrl folder = QUrl::fromLocalFile(tracks.path() + u"/made/on/save"_s);
    const QUrl recording = QUrl::fromLocalFile(u"/videos/talk.mp4"_s);
    const QList<CaptionLine> first{{0, 1.5, u"Hello"_s}, {1.5, 3, u"there"_s}};
    const QList<CaptionLine> second{{2, 4, u"Only “this”\nnow"_s}};
    ASSERT_TRUE(StudioTranscript::save(first, recording, folder));
    EXPECT_EQ(StudioTranscript::load(recording, folder), first);
    // Fixes the stored form: keys in the order start, end, text, no spaces, and whole numbers
    // without decimals.
    EXPECT_EQ(StudioTranscript::toJson(first),
              QByteArray(R"([{"start":0,"end":1.5,"text":"Hello"},{"start":1.5,"end":3,"text":"there"}])"));
    ASSERT_TRUE(StudioTranscript::save(second, recording, folder));
    EXPECT_EQ(StudioTranscript::load(recording, folder), second);
    QFile file(StudioSideFile::path(recording, folder, u".transcript.json"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In the raw string \n is a backslash and an n, the JSON escape for the real line break in the
    // caption. The curly quotes are stored as they are. Comparing the whole file also shows that
    // nothing of the longer first save is left behind.
    EXPECT_EQ(file.readAll(), QByteArray(R"([{"start":2,"end":4,"text":"Only “this”\nnow"}])"));
}

TEST(SaveTranscript, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    const test::TempFolder tracks;
    const QUrl recording = QUrl::fromLocalFile(u"/videos/talk.mp4"_s);
    // A file where the folder should be: nothing can be made under it.
    const QString blocker = tracks.file(u"blocker"_s, "x");
    EXPECT_FALSE(StudioTranscript::save({{0, 1, u"lost"_s}}, recording, QUrl::fromLocalFile(blocker + u"/tracks"_s)));
    const QUrl folder = QUrl::fromLocalFile(tracks.path());
    ASSERT_TRUE(StudioTranscript::save({{0, 1, u"kept"_s}}, recording, folder));
    // JSON has no way to write a NaN, so this save must fail, and it must do so before the file
    // with "kept" is touched.
    EXPECT_FALSE(StudioTranscript::save({{0, std::nan(""), u"not finite"_s}}, recording, folder));
    EXPECT_EQ(StudioTranscript::load(recording, folder), (QList<CaptionLine>{{0, 1, u"kept"_s}}));
}

// One bad entry rejects the whole text, even after a good one. An empty array is a valid
// transcript without captions and must not be confused with unreadable text, which gives no value.
TEST(SaveTranscript, ReadingIsAllOrNothing)
{
    const struct {
        const char* text;
        bool reads;
    } cases[] = {
        {R"([{"start":1,"end":2,"text":"a"}])", true},
        {R"([])", true},
        {R"([{"start":1,"end":2}])", false},
        {R"([{"start":"1","end":2,"text":"a"}])", false},
        {R"([{"start":1,"end":2,"text":"a"}, 3])", false},
        {R"({"start":1,"end":2,"text":"a"})", false},
        {"not json", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(StudioTranscript::fromJson(each.text).has_value(), each.reads) << each.text;
}

} // namespace
} // namespace tarnwick
