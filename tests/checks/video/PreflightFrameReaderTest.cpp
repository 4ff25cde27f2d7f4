/*
 * Reads the frames of clips made by ffmpeg through analyseFrames into a PictureAnalysis and checks
 * the runs, gaps and counts it finds. The clips are built so that black, held, missing or flashing
 * frames fall on known times at 25 frames a second. Further tests compare the same pictures stored
 * in several pixel formats, and check the progress, a cancel and a file cut in half. Errors and
 * failure are reported apart from the pictures, so a test can tell a broken file from a stopped
 * read.
 */
#include "checks/video/FramePass.h"

#include "media/video/MediaFile.h"
#include "checks/video/ClipFolder.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

// Lavfi's moving test picture, 160 × 90 at 25 frames a second.
QString testPicture(int seconds) { return u"testsrc2=s=160x90:r=25:d=%1"_s.arg(seconds); }

// One input for ffmpeg. Joined lists number their inputs in order, which is what [0], [1] and [2]
// in the filters refer to.
QStringList lavfi(const QString& graph) { return {u"-f"_s, u"lavfi"_s, u"-i"_s, graph}; }

// Output options, so they have to follow all the inputs in a joined list.
const QStringList kH264{u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s};

// The outcome of the read, the picture record filled from the analysis and the progress values in
// the order they came.
struct Read {
    FrameReading reading;
    Preflight::PictureInfo picture;
    QList<double> reported;
};

class PreflightFrameReaderTest : public test::ClipFolderTest {
protected:
    // The first video track read and analysed, closed at the file's
    // duration (else `duration`); cancelled from the `cancelAt`th question
    // on when given.
    static Read read(const QString& path, bool audioFollows = false, std::optional<int> cancelAt = std::nullopt,
                     std::optional<double> duration = std::nullopt)
    {
        Read result;
        std::optional<MediaFile> media = MediaFile::open(nativePath(fileURL(path)));
        const AVStream* track = media ? media->first(MediaFile::Role::video) : nullptr;
        EXPECT_TRUE(track) << path.toStdString();
        if (!track)
            return result;
        // A given duration wins even when it is 0.0, which stands for a file of unknown length.
        const double length = duration.value_or(media->duration());
        PictureAnalysis analysis;
        int asked = 0;
        // The order matters: the frames go into the analysis first, finish then closes what is
        // still open at the given length, and fill copies the result out. Without finish a black
        // tail would have no end, as no later frame comes to close it.
        result.reading = analyseFrames(
            *media, *track, analysis, length, [&] { return cancelAt && ++asked >= *cancelAt; },
            [&](double value) { result.reported.append(value); }, audioFollows, 1.0);
        analysis.finish(length);
        analysis.fill(result.picture);
        return result;
    }
};

TEST_F(PreflightFrameReaderTest, ABlackLeaderAndTailAreFoundAtTheirFrames)
{
    const Read r = read(made(u"leader.mp4"_s, lavfi(u"color=black:s=160x90:r=25:d=1"_s) + lavfi(testPicture(2))
                                                  + lavfi(u"color=black:s=160x90:r=25:d=1"_s)
                                                  + QStringList{u"-filter_complex"_s, u"[0][1][2]concat=n=3"_s}
                                                  + kH264));
    // No decode errors and no failure.
    EXPECT_EQ(r.reading, (FrameReading{0, false}));
    EXPECT_EQ(r.picture.frames, 100);
    // The tail begins at frame 75, 75 / 25 = 3.0, and ends at the file's duration of 4.0, not at
    // the start of its last frame at 3.96.
    EXPECT_EQ(r.picture.blackRuns, (QList<Preflight::Run>{{0, 1.0}, {3.0, 4.0}}));
    EXPECT_NEAR(r.picture.fpsMeasured, 25, 1e-6);
    EXPECT_TRUE(r.picture.constantFrameRate);
    EXPECT_TRUE(r.picture.droppedFrameGaps.isEmpty());
}

TEST_F(PreflightFrameReaderTest, AHeldPictureADroppedFrameAndFlashesShowInTheRecord)
{
    const Read held = read(made(u"held.mp4"_s, lavfi(testPicture(2))
                                                   + QStringList{u"-vf"_s, u"tpad=stop_mode=clone:stop_duration=1.2"_s}
                                                   + kH264));
    ASSERT_EQ(held.picture.freezeRuns.size(), 1);
    // The last frame of the two seconds is number 49, shown at 49 / 25 = 1.96. It is the one
    // repeated, so the freeze starts there and lasts until 2 + 1.2 = 3.2.
    EXPECT_NEAR(held.picture.freezeRuns[0].start, 1.96, 1e-6);
    EXPECT_NEAR(held.picture.freezeRuns[0].end, 3.2, 0.01);

    const Read dropped = read(made(u"dropped.mp4"_s, lavfi(testPicture(4))
                                                         + QStringList{u"-vf"_s, u"select='not(eq(n\\,50))'"_s,
                                                                       u"-fps_mode"_s, u"passthrough"_s}
                                                         + kH264));
    // Frame 50 at 2.00 is left out, so the gap runs from frame 49 at 1.96 to frame 51 at 2.04. The
    // passthrough mode keeps ffmpeg from filling the hole with a repeated frame.
    ASSERT_EQ(dropped.picture.droppedFrameGaps.size(), 1);
    EXPECT_NEAR(dropped.picture.droppedFrameGaps[0].start, 1.96, 1e-6);
    EXPECT_NEAR(dropped.picture.droppedFrameGaps[0].end, 2.04, 1e-6);
    EXPECT_EQ(dropped.picture.frames, 99);

    // Dark and light every 0.1 s for two seconds.
    const Read flashing = read(made(
        u"flashing.mp4"_s, lavfi(u"color=c=gray:s=160x90:r=25:d=2,format=yuv420p,"
                                 "geq=lum='if(mod(floor(T*10)\\,2)\\,200\\,60)':cb=128:cr=128"_s)
                               + kH264));
    // The luma swaps between 60 and 200 every two or three frames, and all these changes must join
    // into one run instead of one run for each.
    ASSERT_EQ(flashing.picture.flashRuns.size(), 1);
    EXPECT_NEAR(flashing.picture.flashRuns[0].start, 0, 1e-6);
    // The last change lands on the frame at 1.92 or at 1.96.
    EXPECT_GE(flashing.picture.flashRuns[0].end, 1.9);
    EXPECT_LE(flashing.picture.flashRuns[0].end, 1.97);
}

TEST_F(PreflightFrameReaderTest, FullRangeAndTenBitCopiesMeasureAsTheEightBitClip)
{
    // Black, the test picture and white, made once in RGB and stored in
    // each form without loss.
    const auto copy = [&](const QString& name, const QString& conversion, const QStringList& coding) {
        // Going through RGB first gives all the copies the same source pixels, so what differs
        // between them is the last conversion and the coding.
        return read(made(name, lavfi(u"color=black:s=160x90:r=25:d=1"_s) + lavfi(testPicture(2))
                                   + lavfi(u"color=white:s=160x90:r=25:d=1"_s)
                                   + QStringList{u"-filter_complex"_s,
                                                 u"[0][1][2]concat=n=3,format=rgb24,"_s + conversion}
                                   + coding));
    };
    // A quantiser of 0 makes x264 lossless for eight and for ten bits.
    const QStringList lossless{u"-c:v"_s, u"libx264"_s, u"-qp"_s, u"0"_s};
    const Read eight = copy(u"eight.mp4"_s, u"format=yuv420p"_s, lossless);
    EXPECT_EQ(eight.picture.blackRuns, (QList<Preflight::Run>{{0, 1.0}}));
    EXPECT_EQ(eight.picture.whiteRuns, (QList<Preflight::Run>{{3.0, 4.0}}));
    // Full range is stated in two ways: by the pixel format yuvj420p, and by the colour tag alone
    // on a plain yuv420p. A reader that looks at just one of them would take black and white
    // levels wrongly in the other. The bgr0 copy has no luma plane at all.
    const struct {
        QString name;
        QString conversion;
        QStringList coding;
    } copies[] = {
        {u"full.mp4"_s, u"format=yuvj420p"_s, lossless},
        {u"tagged.mkv"_s, u"scale=out_range=full,format=yuv420p"_s,
         {u"-color_range"_s, u"pc"_s, u"-c:v"_s, u"ffv1"_s}},
        {u"ten.mp4"_s, u"format=yuv420p10le"_s, lossless},
        {u"rgb.mkv"_s, u"format=bgr0"_s, {u"-c:v"_s, u"ffv1"_s}},
    };
    for (const auto& c : copies) {
        const Read other = copy(c.name, c.conversion, c.coding);
        const std::string what = c.name.toStdString();
        EXPECT_EQ(other.reading, (FrameReading{0, false})) << what;
        EXPECT_EQ(other.picture.frames, eight.picture.frames) << what;
        EXPECT_EQ(other.picture.blackRuns, eight.picture.blackRuns) << what;
        EXPECT_EQ(other.picture.whiteRuns, eight.picture.whiteRuns) << what;
        EXPECT_EQ(other.picture.freezeRuns, eight.picture.freezeRuns) << what;
        EXPECT_EQ(other.picture.cutTimes, eight.picture.cutTimes) << what;
        // Rounding in the conversions can move single pixels across a limit, so the shares may
        // differ by half a point while the runs and cuts must be equal.
        EXPECT_NEAR(other.picture.crushedBlacksPercent, eight.picture.crushedBlacksPercent, 0.5) << what;
        EXPECT_NEAR(other.picture.clippedWhitesPercent, eight.picture.clippedWhitesPercent, 0.5) << what;
    }
}

TEST_F(PreflightFrameReaderTest, ThePictureTakesSevenTenthsOfTheProgressWhenSoundFollows)
{
    const QString path = made(u"clip.mp4"_s, lavfi(testPicture(4)) + kH264);
    const struct {
        bool audioFollows;
        double top;
    } cases[] = {{true, 0.7}, {false, 1.0}};
    for (const auto& c : cases) {
        const Read r = read(path, c.audioFollows);
        ASSERT_GE(r.reported.size(), 20) << c.top;
        // At most 50 values for 100 frames shows that progress is not reported for every frame.
        EXPECT_LE(r.reported.size(), 50) << c.top;
        EXPECT_TRUE(std::is_sorted(r.reported.begin(), r.reported.end())) << c.top;
        EXPECT_LE(r.reported.last(), c.top + 1e-9);
        EXPECT_GT(r.reported.last(), c.top * 0.95);
    }
    // A file of no known duration is read whole without progress.
    const Read unknown = read(path, false, std::nullopt, 0.0);
    // A share of an unknown length can't be worked out, so nothing is reported, yet all 100 frames
    // are still read.
    EXPECT_TRUE(unknown.reported.isEmpty());
    EXPECT_EQ(unknown.picture.frames, 100);
}

TEST_F(PreflightFrameReaderTest, ACancelledReadFailsWithoutErrorsACutOneCountsOneMore)
{
    const QString path =
        made(u"clip.mp4"_s, lavfi(testPicture(4)) + kH264 + QStringList{u"-movflags"_s, u"+faststart"_s});
    const Read cancelled = read(path, false, 30);
    // A cancel sets the failure but counts no error, since nothing in the file was wrong.
    EXPECT_EQ(cancelled.reading, (FrameReading{0, true}));
    EXPECT_GT(cancelled.picture.frames, 0) << "the analysis keeps what it had";
    EXPECT_LT(cancelled.picture.frames, 100);

    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const Read cut = read(temp.file(u"cut.mp4"_s, bytes.left(bytes.size() / 2)));
    // Running out of data is the opposite case: an error is counted, but the read does not fail
    // and the frames up to the cut are kept. The index at the front of the file is what lets the
    // half be opened.
    EXPECT_FALSE(cut.reading.failed);
    EXPECT_GE(cut.reading.errors, 1);
    EXPECT_GT(cut.picture.frames, 10);
    EXPECT_LT(cut.picture.frames, 90);
}

} // namespace
} // namespace tarnwick::VideoPreflight
