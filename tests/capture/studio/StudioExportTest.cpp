/*
 * Exports short clips for real and checks the files that come out. The clips are made with ffmpeg
 * once for the suite; a case opens one as a project, exports it into a folder of its own and reads
 * the result back through ffprobe, ffmpeg's volume filter or a frame reader. Failure cases first
 * put an older file at the destination and check that it survives with nothing beside it. Two
 * cases stop short of an export and check the export style and the sound filter arguments on their
 * own. ffmpeg and ffprobe must be on the path.
 */
#include "capture/studio/StudioError.h"
#include "capture/studio/StudioExport.h"
#include "capture/studio/StudioSoundMix.h"

#include "StudioFixtures.h"
#include "media/convert/ConvertError.h"
#include "media/video/VideoFrames.h"
#include "support/MediaFixtures.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using StudioRender::Project;
using StudioRender::StudioError;

// One stream of a file as ffprobe reads it.
struct Probed {
    QString type;
    int width = 0;
    int height = 0;
    double duration = 0;
};

// Reads one line per stream, such as "video,64,64,2.000000" or "audio,5.000000". If ffprobe does
// not finish, the expectation fails and the list comes back empty, so callers assert its size
// before they index it.
QList<Probed> probe(const QString& path)
{
    QProcess process;
    process.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_type,width,height,duration"_s,
                                 u"-of"_s, u"csv=p=0"_s, path});
    EXPECT_TRUE(process.waitForFinished(60'000));
    QList<Probed> streams;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        // The output ends in a line break, which leaves an empty last piece.
        if (fields.size() < 2)
            continue;
        Probed stream{QString::fromUtf8(fields[0])};
        if (stream.type == u"video"_s && fields.size() >= 4) {
            stream.width = fields[1].toInt();
            stream.height = fields[2].toInt();
            stream.duration = fields[3].toDouble();
        } else {
            // Sound has no width or height, so its duration is simply the last field.
            stream.duration = fields.last().toDouble();
        }
        streams.append(stream);
    }
    return streams;
}

// The loudest sample of a file's sound in dB as ffmpeg's volumedetect
// finds it; -100 for silence.
double loudestDb(const QString& path)
{
    QProcess process;
    process.start(u"ffmpeg"_s, {u"-hide_banner"_s, u"-nostdin"_s, u"-i"_s, path, u"-vn"_s, u"-af"_s, u"volumedetect"_s,
                                u"-f"_s, u"null"_s, u"-"_s});
    EXPECT_TRUE(process.waitForFinished(60'000));
    const QByteArray log = process.readAllStandardError();
    const qsizetype at = log.indexOf("max_volume: ");
    // Not a number stands for a missing measurement, for example a file without sound. Comparisons
    // with it are false, so the expectations of the callers fail instead of passing by accident.
    if (at < 0)
        return std::nan("");
    // 12 is the length of "max_volume: "; the value runs from there to the next " dB".
    const QByteArray value = log.mid(at + 12, log.indexOf(" dB", at) - at - 12);
    return value == "-inf" ? -100 : value.toDouble();
}

// The source clips are shared by the cases and only read by them; the output and scratch folders
// belong to the single case.
class StudioExport : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clips = new test::TempFolder;
        // 30 numbered frames at 10 a second, 3 s, without sound.
        ASSERT_TRUE(test::makeIndexClip(clip(u"index.mp4"_s)));
        // 5 s of picture at 30 frames a second with a steady tone. The lengths expected below are
        // worked out from these 5 s.
        ASSERT_TRUE(test::makeWithFfmpeg(clip(u"talk.mp4"_s),
                                         {"-f", "lavfi", "-i", "testsrc2=size=160x90:rate=30:duration=5", "-f",
                                          "lavfi", "-i", "sine=frequency=440:duration=5", "-c:v", "libx264",
                                          "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"}));
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }
    static QString clip(const QString& name) { return clips->path() + u'/' + name; }

    static Project projectOf(const QString& name)
    {
        return Project::open(QUrl::fromLocalFile(clip(name)), QUrl::fromLocalFile(tracks.path()));
    }

    // An older file at the destination, which a failed export must keep.
    QString olderFile(const QString& name)
    {
        return out.file(name, "an older export");
    }
    // Call this before the case writes anything else to `out`, as it expects exactly one file
    // there. Hidden files are counted too, so a leftover whose name starts with a dot is noticed.
    void expectUntouched(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("an older export"));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "nothing left beside it";
    }

    // The export's intermediate movie goes to a temporary folder of the
    // case's own, where no other export running beside it leaves one.
    void SetUp() override { environment.set("TMPDIR", QFile::encodeName(scratch.path())); }

    static test::TempFolder* clips;
    static test::TempFolder tracks;
    test::TempFolder out;
    // SetUp makes this the temporary folder, and the GIF case looks there for leftovers.
    test::TempFolder scratch;
    // Declared after `scratch`, so it is destroyed before the folder that TMPDIR names.
    test::ScopedEnvironment environment;
};

test::TempFolder* StudioExport::clips = nullptr;
test::TempFolder StudioExport::tracks;

TEST_F(StudioExport, AGifIsAtMost1080AndOtherwise720)
{
    // A GIF size above 1080 is not cut down to 1080 but falls to 720, as does 0. Sizes up to 1080
    // are kept, and a movie's size is passed through, 0 included.
    const struct {
        qint64 outputSize;
        bool gif;
        qint64 drawn;
    } cases[] = {{1080, true, 1080}, {0, true, 720}, {2160, true, 720}, {480, true, 480}, {2160, false, 2160},
                 {0, false, 0}};
    for (const auto& each : cases) {
        StudioStyle style;
        style.outputSize = each.outputSize;
        EXPECT_EQ(StudioRender::exportStyle(style, each.gif).outputSize, each.drawn) << each.outputSize;
    }
}

TEST_F(StudioExport, FramesComeFromTheEditedSourceTimes)
{
    StudioStyle style = test::plainStyle();
    // Of 3 s the cut takes 0.5 s, and the last second plays in half the time, which leaves 2.0 s.
    // Output 1.0 therefore shows source 1.5, frame 15, and output 1.6 shows source 2.2, frame 22.
    style.cuts = {{1.0, 1.5}};
    style.speeds = {{2.0, 3.0, 2}};
    const QString movie = out.path() + u"/edited.mp4"_s;
    StudioRender::exportProject(projectOf(u"index.mp4"_s), QUrl::fromLocalFile(movie), style, std::nullopt, {}, {});
    const QList<Probed> streams = probe(movie);
    ASSERT_EQ(streams.size(), 1) << "no sound in, none out";
    EXPECT_EQ(streams[0].width, 64);
    // The tolerance is a little over one frame at 10 a second.
    EXPECT_NEAR(streams[0].duration, 2.0, 0.11);
    VideoFrames::FrameReader reader(QFile::encodeName(movie));
    const struct {
        double output;
        int frame;
    } cases[] = {{0.0, 0}, {0.5, 5}, {0.9, 9}, {1.0, 15}, {1.4, 19}, {1.5, 20}, {1.6, 22}, {1.9, 28}};
    for (const auto& each : cases) {
        // The 0.01 s moves the request off the boundary between two frames, where rounding could
        // pick either.
        const QImage frame = reader.frameAt(each.output + 0.01, 0.2, 64, VideoFrames::Pick::shown);
        ASSERT_FALSE(frame.isNull()) << each.output;
        // The middle pixel's colour codes the number: red 200 and green 200 read as 4 + 6 × 4 =
        // 28. Rounding to steps of 50 absorbs the loss of the coding.
        EXPECT_EQ(test::frameNumber(frame.pixel(32, 32)), each.frame) << each.output;
    }
}

TEST_F(StudioExport, ARateShortensPictureAndSoundAlike)
{
    StudioStyle style = test::plainStyle();
    style.trimStart = 1;
    style.trimEnd = 5;
    // The speed covers all that the trim leaves, 1 to 5, so 4 s become 2 s in both streams.
    style.speeds = {{1, 5, 2}};
    const QString movie = out.path() + u"/fast.mp4"_s;
    StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(movie), style, std::nullopt, {}, {});
    const QList<Probed> streams = probe(movie);
    ASSERT_EQ(streams.size(), 2);
    for (const Probed& stream : streams)
        EXPECT_NEAR(stream.duration, 2.0, 0.1) << stream.type.toStdString();
}

TEST_F(StudioExport, TheSoundPlaysAtItsVolume)
{
    StudioStyle style = test::plainStyle();
    style.trimEnd = 1;
    const QString loud = out.path() + u"/loud.mp4"_s;
    const QString quiet = out.path() + u"/quiet.mp4"_s;
    const QString muted = out.path() + u"/muted.mp4"_s;
    StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(loud), style, std::nullopt, {}, {});
    style.systemVolume = 0.25;
    StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(quiet), style, std::nullopt, {}, {});
    style.systemVolume = 0;
    StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(muted), style, std::nullopt, {}, {});
    // A quarter of the amplitude is 12 dB less.
    EXPECT_NEAR(loudestDb(loud) - loudestDb(quiet), 12.04, 1.0);
    // A muted export still has to carry a sound track: without one the measurement is not a number
    // and this fails.
    EXPECT_LT(loudestDb(muted), -80);
}

TEST_F(StudioExport, TheSoundGraphRunsWithEitherTempoFilter)
{
    // Four times the speed needs a chain of atempo steps; a cut, a second
    // piece at half speed, and the sound track ending before the picture.
    const Project project = projectOf(u"talk.mp4"_s);
    StudioRender::Source source = project.source;
    // The sound now ends half a second before the picture. The length checked below is still the
    // full one, so the graph has to fill the end with silence.
    source.audio[0].end = 4.5;
    const EditMap map(5, 0, std::nullopt, {{1, 2}}, {{0, 1, 4}, {2, 3, 0.5}});
    const StudioRender::StudioComposition composition =
        StudioRender::StudioComposition::make(source, std::nullopt, map, {160, 90}, {}, std::nullopt);
    // Source 0 to 1 at four times the speed lasts 0.25 s, 1 to 2 is cut, 2 to 3 at half speed
    // lasts 2 s, and 3 to 5 plays as it is.
    const double expected = 0.25 + 2 + 2;
    ASSERT_DOUBLE_EQ(composition.duration, expected);
    for (const bool rubberband : {false, true}) {
        if (rubberband && !StudioRender::StudioSoundMix::hasRubberband(QUrl::fromLocalFile(u"/usr/bin/ffmpeg"_s)))
            continue;
        const QString raw = out.path() + u"/sound.f32"_s;
        QProcess ffmpeg;
        ffmpeg.start(u"ffmpeg"_s, StudioRender::StudioSoundMix::arguments(project.url, composition, rubberband, raw));
        ASSERT_TRUE(ffmpeg.waitForFinished(60'000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        // 48 000 stereo float frames a second of the edited length.
        EXPECT_NEAR(double(QFileInfo(raw).size()) / (48000 * 2 * 4), expected, 0.01) << rubberband;
    }
}

TEST_F(StudioExport, NothingLeftFailsWithTheWholeSentenceAndKeepsTheOlderFile)
{
    StudioStyle style = test::plainStyle();
    // The clip lasts 5 s, so a start at 10 leaves no time to export.
    style.trimStart = 10;
    const QString older = olderFile(u"talk.mp4"_s);
    try {
        StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(older), style, std::nullopt, {}, {});
        // Reached only if the export returns normally. An exception of another type passes the
        // handler below and fails the case through gtest.
        ADD_FAILURE() << "an export of nothing";
    } catch (const StudioError& error) {
        EXPECT_EQ(error.message(), u"The video could not be saved: nothing left after trimming and cuts Try a "
                                   u"smaller size or another folder."_s);
    }
    expectUntouched(older);
}

TEST_F(StudioExport, SoundWithoutFfmpegIsRefusedNotDropped)
{
    const QString older = olderFile(u"talk.mp4"_s);
    try {
        // Empty audio tools stand for a machine without ffmpeg. The refusal arrives as a
        // ConvertError, not as the StudioError of the other failures.
        StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(older), test::plainStyle(),
                                    std::nullopt, {}, {}, MediaConvert::AudioTools{});
        ADD_FAILURE() << "exported without its sound";
    } catch (const MediaConvert::ConvertError& error) {
        EXPECT_EQ(error.reason(), MediaConvert::ConvertError::Reason::noTool);
    }
    // Checked before the second export, which adds another file to the same folder.
    expectUntouched(older);
    // A recording without sound needs no ffmpeg.
    const QString silent = out.path() + u"/index.mp4"_s;
    StudioRender::exportProject(projectOf(u"index.mp4"_s), QUrl::fromLocalFile(silent), test::plainStyle(),
                                std::nullopt, {}, {}, MediaConvert::AudioTools{});
    EXPECT_EQ(probe(silent).size(), 1);
}

TEST_F(StudioExport, ACancelledExportLeavesTheOlderFile)
{
    const QString older = olderFile(u"talk.mp4"_s);
    int asked = 0;
    try {
        // The first 40 questions are answered with no, so the stop comes once work is under way;
        // from the 41st on the answer is yes. An export that asked less often would finish and
        // reach the failure below.
        StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(older), test::plainStyle(),
                                    std::nullopt, {}, [&] { return ++asked > 40; });
        ADD_FAILURE() << "not cancelled";
    } catch (const StudioError& error) {
        EXPECT_EQ(error.kind(), StudioError::Kind::cancelled);
        EXPECT_EQ(error.message(), u"Stopped."_s);
    }
    expectUntouched(older);
}

TEST_F(StudioExport, AGifCountsItsMoviePhaseAsSixTenths)
{
    StudioStyle style = test::plainStyle();
    style.outputSize = 90;
    // Here the export succeeds and takes the older file's place, so the folder holds one file at
    // the end.
    const QString gif = olderFile(u"talk.gif"_s);
    QList<double> steps;
    bool moviePhaseOver = false;
    StudioRender::exportProject(projectOf(u"talk.mp4"_s), QUrl::fromLocalFile(gif), style,
                                MediaConvert::GIFOptions{10, 1},
                                [&](double fraction) {
                                    steps.append(fraction);
                                    // Until a step has reached 0.6, none may go beyond it, so the
                                    // first to get there must be 0.6 itself: 0.58, 0.6, 0.7 passes
                                    // and 0.58, 0.62 does not. The flag is updated after the
                                    // check, or the step that crosses the line would escape it.
                                    if (!moviePhaseOver) {
                                        EXPECT_LE(fraction, 0.6);
                                    }
                                    moviePhaseOver = moviePhaseOver || fraction >= 0.6;
                                },
                                {});
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), 1.0);
    // Equal neighbours are allowed; a step backwards is not.
    EXPECT_TRUE(std::ranges::is_sorted(steps));
    EXPECT_TRUE(std::ranges::any_of(steps, [](double each) { return each > 0.6 && each < 1.0; }) ||
                steps.contains(0.6));
    const QList<Probed> streams = probe(gif);
    ASSERT_EQ(streams.size(), 1);
    // Size 90 is the height, and the width follows from the clip's 160 × 90.
    EXPECT_EQ(streams[0].height, 90);
    EXPECT_EQ(streams[0].width, 160);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The temporary folder is this case's own, so a movie from an export running elsewhere cannot
    // be mistaken for a leftover.
    EXPECT_TRUE(QDir::temp().entryList({u"Tarnwick-studio-*"_s}).isEmpty()) << "the intermediate movie is gone";
}

} // namespace
} // namespace tarnwick
