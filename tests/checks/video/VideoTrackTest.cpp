/*
 * Checks how a video stream becomes the values reported for it: rotation, stored and shown size,
 * codec name, frame rate, bit rate and duration. Most tests have ffmpeg write a short clip into
 * the temporary folder, run the complete measurement on it and compare the resulting VideoInfo.
 * Two go straight to the functions underneath: one hands angles to rotation, the other fills in a
 * stream by hand and passes it to videoTrack, which allows for combinations an encoder would not
 * write.
 */
#include "checks/video/VideoTrack.h"

#include "checks/video/VideoPreflight.h"
#include "platform/files/NativePath.h"
#include "support/LoneStream.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

class VideoTrackTest : public test::TempFolderTest {
protected:
    // The URL is empty when makeWithFfmpeg reports failure. Callers pass it on unchecked, so a
    // clip that was not made has to show in their own expectations.
    QUrl made(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        return test::makeWithFfmpeg(path, arguments) ? fileURL(path) : QUrl();
    }

    QUrl wide()
    {
        return made(u"wide.mp4"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=320x180:rate=25:duration=2"_s,
                                    u"-c:v"_s, u"libx264"_s});
    }

    // A function that returns a value cannot use ASSERT_TRUE, so a missing track is recorded as a
    // failure and a default VideoInfo is returned. The caller's comparisons then run on defaults
    // instead of reading an empty optional.
    static Preflight::VideoInfo video(const QUrl& file)
    {
        const Preflight::Measurements m = measureNow(file, [](double) {}, [] { return false; });
        EXPECT_TRUE(m.video) << file.toString().toStdString();
        return m.video.value_or(Preflight::VideoInfo());
    }
};

TEST_F(VideoTrackTest, TurnsAreQuartersClockwise)
{
    // Angles are rounded and brought into 0 to 359: -90 + 360 is 270, 450 - 360 is 90, and 89.6
    // rounds to 90. -0.2 has to end at 0 and not at 360, and a NaN counts as no turn.
    const struct {
        double degrees;
        qint64 rotation;
    } cases[] = {
        {0, 0}, {90, 90}, {-90, 270}, {270, 270}, {180, 180}, {-180, 180}, {89.6, 90}, {450, 90}, {-0.2, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& each : cases)
        EXPECT_EQ(rotation(each.degrees), each.rotation) << each.degrees;
}

TEST_F(VideoTrackTest, QuarterTurnsSwapTheShownSizeAndAHalfTurnDoesNot)
{
    // Encoded once; each case below copies this stream and changes only its rotate tag, so a
    // difference in the result comes from the tag.
    const QUrl source = wide();
    const struct {
        QString turn;
        bool quarter;
    } cases[] = {{u"90"_s, true}, {u"270"_s, true}, {u"180"_s, false}, {u"0"_s, false}};
    for (const auto& each : cases) {
        const Preflight::VideoInfo info = video(made(u"turned-%1.mov"_s.arg(each.turn),
                                                     {u"-i"_s, localPath(source), u"-c"_s, u"copy"_s,
                                                      u"-metadata:s:v:0"_s, u"rotate="_s + each.turn}));
        EXPECT_EQ(info.storedWidth, 320) << each.turn.toStdString();
        EXPECT_EQ(info.storedHeight, 180) << each.turn.toStdString();
        // A quarter turn shows the 320x180 picture as 180x320, while the stored size keeps the
        // coded 320x180.
        EXPECT_EQ(info.displayWidth, each.quarter ? 180 : 320) << each.turn.toStdString();
        EXPECT_EQ(info.displayHeight, each.quarter ? 320 : 180) << each.turn.toStdString();
        // Either quarter is accepted for either tag, so this test does not fix the direction of
        // the turn; the angles above do that. 0 and 180 are the same in both directions and can be
        // compared exactly.
        if (each.quarter)
            EXPECT_TRUE(info.rotation == 90 || info.rotation == 270) << info.rotation;
        else
            EXPECT_EQ(info.rotation, each.turn.toInt());
    }
}

TEST_F(VideoTrackTest, AStreamWithoutFrameRateStillGivesItsBitRateAndSize)
{
    const test::LoneStream stream;
    ASSERT_TRUE(stream.get());
    stream->codecpar->codec_id = AV_CODEC_ID_H264;
    stream->codecpar->width = 1920;
    stream->codecpar->height = 1080;
    stream->codecpar->bit_rate = 8'000'000;
    // One tick is a 25th of a second. That must not be mistaken for a frame rate, which stays 0
    // because the stream states none.
    stream->time_base = AVRational{1, 25};
    const VideoTrack track = videoTrack(*stream);
    EXPECT_EQ(track.info.fpsNominal, 0);
    EXPECT_EQ(track.info.bitrate, 8'000'000);
    EXPECT_EQ(track.info.displayWidth, 1920);
    EXPECT_EQ(track.info.codec, u"H.264"_s) << "named by its codec without a container tag";
    EXPECT_EQ(track.duration, std::nullopt) << "no time range";

    // 50 ticks of 1/25 second make 2.0 seconds.
    stream->duration = 50;
    EXPECT_EQ(videoTrack(*stream).duration, 2.0);
}

TEST_F(VideoTrackTest, OnlyTheFirstVideoTrackIsMeasured)
{
    // Both inputs are mapped explicitly, since ffmpeg would otherwise keep a single video stream.
    // The second is larger and faster, so a value taken from it would show up as 640 or 50, while
    // the count still covers both.
    const Preflight::Measurements m = measureNow(
        made(u"two.mov"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=320x180:rate=25:duration=2"_s, u"-f"_s,
                            u"lavfi"_s, u"-i"_s, u"testsrc=size=640x360:rate=50:duration=2"_s, u"-map"_s, u"0"_s,
                            u"-map"_s, u"1"_s, u"-c:v"_s, u"libx264"_s}),
        [](double) {}, [] { return false; });
    EXPECT_EQ(m.file.videoStreams, 2);
    ASSERT_TRUE(m.video);
    EXPECT_EQ(m.video->storedWidth, 320);
    EXPECT_EQ(m.video->fpsNominal, 25);
}

TEST_F(VideoTrackTest, MatroskaStatisticsGiveTheBitRateTheStreamDoesNotState)
{
    // BPS is the stream tag that carries the rate here. Its value is unrelated to the clip, so a
    // rate worked out from the file's size and length would hardly match it.
    const Preflight::VideoInfo info =
        video(made(u"stats.mkv"_s, {u"-i"_s, localPath(wide()), u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                                    u"BPS=1234567"_s}));
    EXPECT_EQ(info.bitrate, 1234567);
}

TEST_F(VideoTrackTest, CodecsAreNamedByTheirTagElseByCodecAndProfile)
{
    const QStringList source{u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=1280x720:rate=25:duration=0.2"_s};
    // In each row the codecID is the shown name in lower case without spaces or dots: "ProRes 422
    // HQ" gives "prores422hq". The hev1 tag is translated to HEVC, whereas the AVI's tag is itself
    // the name, FMP4.
    const struct {
        QString name;
        QStringList arguments;
        QString codec;
        QString codecID;
    } cases[] = {
        {u"proxy.mov"_s, {u"-c:v"_s, u"prores_ks"_s, u"-profile:v"_s, u"0"_s}, u"ProRes 422 Proxy"_s,
         u"prores422proxy"_s},
        {u"hq.mkv"_s, {u"-c:v"_s, u"prores_ks"_s, u"-profile:v"_s, u"3"_s}, u"ProRes 422 HQ"_s, u"prores422hq"_s},
        {u"dnxhr.mov"_s, {u"-c:v"_s, u"dnxhd"_s, u"-profile:v"_s, u"dnxhr_lb"_s, u"-pix_fmt"_s, u"yuv422p"_s},
         u"DNxHR"_s, u"dnxhr"_s},
        {u"dnxhr.mkv"_s, {u"-c:v"_s, u"dnxhd"_s, u"-profile:v"_s, u"dnxhr_lb"_s, u"-pix_fmt"_s, u"yuv422p"_s},
         u"DNxHR"_s, u"dnxhr"_s},
        {u"parameters.mp4"_s, {u"-c:v"_s, u"libx265"_s, u"-x265-params"_s, u"log-level=error"_s, u"-tag:v"_s,
                               u"hev1"_s},
         u"HEVC"_s, u"hevc"_s},
        {u"h264.mkv"_s, {u"-c:v"_s, u"libx264"_s}, u"H.264"_s, u"h264"_s},
        {u"old.avi"_s, {u"-c:v"_s, u"mpeg4"_s}, u"FMP4"_s, u"fmp4"_s},
    };
    for (const auto& each : cases) {
        // ffmpeg applies options to the file that follows them, so the input in source has to come
        // before the encoder arguments.
        const Preflight::VideoInfo info = video(made(each.name, source + each.arguments));
        EXPECT_EQ(info.codec, each.codec) << each.name.toStdString();
        EXPECT_EQ(info.codecID, each.codecID) << each.name.toStdString();
    }
}

} // namespace
} // namespace tarnwick::VideoPreflight
