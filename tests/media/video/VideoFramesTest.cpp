#include "media/video/VideoFrames.h"

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick::VideoFrames {
namespace {

class VideoFramesTest : public test::TempFolderTest {
protected:
    // A video made by the ffmpeg program; an empty path when it fails.
    QString video(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        return test::makeWithFfmpeg(path, arguments) ? path : QString();
    }

    // The same video with a quarter turn in its display matrix.
    QString turned(const QString& source, const QString& name)
    {
        return video(name, {"-i", source, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    }

    static QColor colourAt(const QImage& image, double x, double y)
    {
        return image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
    }
};

MATCHER_P(IsNear, colour, "")
{
    return std::abs(arg.red() - colour.red()) < 24 && std::abs(arg.green() - colour.green()) < 24
        && std::abs(arg.blue() - colour.blue()) < 24;
}

TEST_F(VideoFramesTest, TracksAreMeasuredAsTheyAreShown)
{
    const QString small = video("small.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x36:duration=1", "-pix_fmt", "yuv420p"});
    const QString wide =
        video("phone.mp4", {"-f", "lavfi", "-i", "testsrc=size=1920x1080:duration=1:rate=5", "-pix_fmt", "yuv420p"});
    const QString portrait = turned(wide, "phone-upright.mp4");
    EXPECT_EQ(displaySize(small.toUtf8()), QSize(64, 36));
    EXPECT_EQ(displaySize(wide.toUtf8()), QSize(1920, 1080));
    EXPECT_EQ(displaySize(portrait.toUtf8()), QSize(1080, 1920));
}

TEST_F(VideoFramesTest, TheFrameIsTakenAtHalfTheDuration)
{
    // One second of red, then two of blue: the middle is blue.
    const QString path = video("red-then-blue.mp4", {"-f", "lavfi", "-i", "color=c=red:s=64x36:d=1", "-f", "lavfi",
                                                     "-i", "color=c=blue:s=64x36:d=2", "-filter_complex",
                                                     "concat=n=2", "-pix_fmt", "yuv420p"});
    const QImage frame = middleFrame(path.toUtf8(), 256);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(64, 36));
    EXPECT_THAT(colourAt(frame, 0.5, 0.5), IsNear(QColor(0, 0, 255)));
}

TEST_F(VideoFramesTest, AVideoWithoutADurationGivesItsFirstFrame)
{
    const QString path = video("one-frame.mts", {"-f", "lavfi", "-i", "color=c=green:s=64x36", "-frames:v", "1",
                                                 "-pix_fmt", "yuv420p", "-f", "mpegts"});
    const QImage frame = middleFrame(path.toUtf8(), 256);
    ASSERT_FALSE(frame.isNull());
    EXPECT_THAT(colourAt(frame, 0.5, 0.5), IsNear(QColor(0, 128, 0)));
}

TEST_F(VideoFramesTest, FramesAreTurnedUprightAndFitted)
{
    // Red on the left, blue on the right; shown a quarter turn
    // anticlockwise, as ffmpeg's own player turns it, red is at the bottom.
    const QString stored = video("halves.mp4", {"-f", "lavfi", "-i", "color=c=red:s=320x360:d=1,pad=640:360:0:0:blue",
                                                "-pix_fmt", "yuv420p"});
    const QImage frame = middleFrame(turned(stored, "halves-upright.mp4").toUtf8(), 256);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(144, 256));
    EXPECT_THAT(colourAt(frame, 0.5, 0.1), IsNear(QColor(0, 0, 255)));
    EXPECT_THAT(colourAt(frame, 0.5, 0.9), IsNear(QColor(255, 0, 0)));
}

TEST_F(VideoFramesTest, AFrameAtATimeIsTheFirstWithinTheTolerance)
{
    // One frame a second, red at 0 s, green at 1 s, blue at 2 s, and only the
    // first a key frame: every later one is reached by decoding forward.
    const QString path = video("seconds.mp4", {"-f", "lavfi", "-i", "color=c=red:s=64x36:r=1:d=1", "-f", "lavfi",
                                               "-i", "color=c=green:s=64x36:r=1:d=1", "-f", "lavfi", "-i",
                                               "color=c=blue:s=64x36:r=1:d=1", "-filter_complex", "concat=n=3",
                                               "-g", "100", "-pix_fmt", "yuv420p"});
    const struct {
        double seconds;
        double tolerance;
        std::optional<QColor> colour;
    } table[] = {
        {0, 0.5, QColor(255, 0, 0)},
        {1.2, 0.5, QColor(0, 128, 0)},    // the frame at 1 s lies within 0.5 s before
        {1.6, 0.5, QColor(0, 0, 255)},    // 1 s is too early, 2 s near enough
        {1.6, 0.3, std::nullopt},         // no frame between 1.3 and 1.9 s
        {2.0, 0.0, QColor(0, 0, 255)},
        {7.0, 0.5, std::nullopt},         // past the end
    };
    for (const auto& row : table) {
        const QImage frame = frameAt(path.toUtf8(), row.seconds, row.tolerance, 256);
        if (!row.colour) {
            EXPECT_TRUE(frame.isNull()) << row.seconds << " ± " << row.tolerance;
            continue;
        }
        ASSERT_FALSE(frame.isNull()) << row.seconds << " ± " << row.tolerance;
        EXPECT_EQ(frame.size(), QSize(64, 36));
        EXPECT_THAT(colourAt(frame, 0.5, 0.5), IsNear(*row.colour)) << row.seconds << " ± " << row.tolerance;
    }
}

TEST_F(VideoFramesTest, TheShownFrameIsTheOneOnScreenAtTheTime)
{
    // Red at 0 s, green at 1 s, blue at 2 s, only the first a key frame.
    const QString path = video("seconds.mp4", {"-f", "lavfi", "-i", "color=c=red:s=64x36:r=1:d=1", "-f", "lavfi",
                                               "-i", "color=c=green:s=64x36:r=1:d=1", "-f", "lavfi", "-i",
                                               "color=c=blue:s=64x36:r=1:d=1", "-filter_complex", "concat=n=3",
                                               "-g", "100", "-pix_fmt", "yuv420p"});
    const QColor red(255, 0, 0), green(0, 128, 0), blue(0, 0, 255);
    const struct {
        double seconds;
        double tolerance;
        QColor first;
        QColor shown;
    } table[] = {
        {2.1, 1.5, green, blue},  // the first within reach is older than the one on screen
        {0.9, 1.0, red, red},
        {1.0, 0.0, green, green}, // a frame starting at the very time is the one shown
        {1.9, 0.5, blue, blue},   // green started too early: the next one within reach
    };
    for (const auto& row : table) {
        const QImage first = frameAt(path.toUtf8(), row.seconds, row.tolerance, 256, Pick::first);
        const QImage shown = frameAt(path.toUtf8(), row.seconds, row.tolerance, 256, Pick::shown);
        ASSERT_FALSE(first.isNull() || shown.isNull()) << row.seconds << " ± " << row.tolerance;
        EXPECT_THAT(colourAt(first, 0.5, 0.5), IsNear(row.first)) << row.seconds << " ± " << row.tolerance;
        EXPECT_THAT(colourAt(shown, 0.5, 0.5), IsNear(row.shown)) << row.seconds << " ± " << row.tolerance;
    }
    EXPECT_TRUE(frameAt(path.toUtf8(), 1.6, 0.3, 256, Pick::shown).isNull());
    EXPECT_TRUE(frameAt(path.toUtf8(), 7.0, 0.5, 256, Pick::shown).isNull());
}

TEST_F(VideoFramesTest, AReaderGivesEveryTimeTheFrameThatFrameAtGives)
{
    // Frames that all differ (testsrc's counter and moving bar), a key frame
    // every ten; the second video lacks the frames of 2.2–2.8 s.
    const QString keyed = video("keyed.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x90:rate=25:duration=4", "-g",
                                              "10", "-pix_fmt", "yuv420p"});
    const QString gap = video("gap.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x90:rate=25:duration=4", "-vf",
                                          "select='not(between(t,2.2,2.8))'", "-vsync", "vfr", "-g", "10",
                                          "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(keyed.isEmpty() || gap.isEmpty());
    // Rising times near and far, one asked again, one within the last
    // frame's reach, back in time, past the end and back, and a miss.
    const QList<double> times{0.3, 0.5, 0.5, 0.52, 0.9, 1.9, 3.0, 2.0, 2.04, 9.0, 3.5, 2.5, 2.9, 3.96};
    for (const QString& path : {keyed, gap}) {
        FrameReader reader(path.toUtf8());
        for (double time : times) {
            const QImage alone = frameAt(path.toUtf8(), time, 0.15, 128);
            const QImage read = reader.frameAt(time, 0.15, 128);
            EXPECT_EQ(read.isNull(), alone.isNull()) << path.toStdString() << " at " << time;
            EXPECT_TRUE(read == alone) << path.toStdString() << " at " << time;
        }
    }
    EXPECT_TRUE(FrameReader(gap.toUtf8()).frameAt(2.5, 0.15, 128).isNull());
    EXPECT_FALSE(FrameReader(gap.toUtf8()).frameAt(2.9, 0.15, 128).isNull());
    EXPECT_TRUE(FrameReader((temp / "missing.mp4").toUtf8()).frameAt(0, 0.5, 128).isNull());
}

// A reader kept longer than the input's reading time, as a scan of many
// frames on a loaded machine is, still finds every frame: the time runs
// per frame asked for, not from the opening.
TEST_F(VideoFramesTest, AReaderKeptPastItsReadingTimeStillFindsFrames)
{
    // Large enough that reading on goes past what the input holds buffered.
    const QString path = video("long.mp4", {"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25:duration=4", "-g",
                                            "10", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(path.isEmpty());
    FrameReader reader(path.toUtf8(), 4, std::chrono::seconds(1));
    ASSERT_FALSE(reader.frameAt(0.5, 0.15, 128).isNull());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // Far on (a seek) and then back (another), both after the time passed.
    EXPECT_FALSE(reader.frameAt(3.0, 0.15, 128).isNull());
    EXPECT_FALSE(reader.frameAt(1.0, 0.15, 128).isNull());
}

TEST_F(VideoFramesTest, AFrameAtATimeIsTurnedUprightAndFitted)
{
    const QString stored = video("halves.mp4", {"-f", "lavfi", "-i", "color=c=red:s=320x360:d=2,pad=640:360:0:0:blue",
                                                "-pix_fmt", "yuv420p"});
    const QImage frame = frameAt(turned(stored, "halves-upright.mp4").toUtf8(), 1.5, 0.5, 128);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(72, 128));
    EXPECT_THAT(colourAt(frame, 0.5, 0.1), IsNear(QColor(0, 0, 255)));
    EXPECT_THAT(colourAt(frame, 0.5, 0.9), IsNear(QColor(255, 0, 0)));
    EXPECT_TRUE(frameAt((temp / "missing.mp4").toUtf8(), 0, 0.5, 128).isNull());
    EXPECT_TRUE(frameAt(temp.file("notes.mp4", "not a video").toUtf8(), 0, 0.5, 128).isNull());
}

TEST_F(VideoFramesTest, WhatIsNoVideoGivesNothing)
{
    const QString text = temp.file("notes.mp4", "not a video at all");
    for (const QString& path : {text, temp / "missing.mp4"}) {
        EXPECT_FALSE(displaySize(path.toUtf8())) << path.toStdString();
        EXPECT_TRUE(middleFrame(path.toUtf8(), 256).isNull()) << path.toStdString();
    }
    // A name that is not UTF-8, with a colon that is no protocol.
    const QByteArray strange = QFile::encodeName(temp.path()) + "/clip:\xff.mp4";
    ASSERT_TRUE(QFile::copy(video("plain.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x36:duration=1", "-pix_fmt",
                                                "yuv420p"}),
                            QFile::decodeName(QFile::encodeName(temp.path()) + "/clip-copy.mp4")));
    ASSERT_EQ(::rename((QFile::encodeName(temp.path()) + "/clip-copy.mp4").constData(), strange.constData()), 0);
    EXPECT_EQ(displaySize(strange), QSize(64, 36));
    EXPECT_FALSE(middleFrame(strange, 32).isNull());
    ::unlink(strange.constData());
}

} // namespace
} // namespace tarnwick::VideoFrames
