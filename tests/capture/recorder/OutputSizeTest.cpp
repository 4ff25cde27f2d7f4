/*
 * Checks the pure calculations behind a recording, without encoding anything: the picture size a
 * codec accepts, the average bit rate, and the video and sound settings built from them. Each test
 * compares results with fixed numbers, so a change to a limit or formula shows up here before it
 * reaches a real movie.
 */
#include "capture/recorder/OutputSize.h"
#include "capture/recorder/WriterSetup.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(OutputSize, CapturesFitTheCodecsLimits)
{
    // Sizes shrink in proportion and end on even sides of at least 16. For H.264, 5120 × 2880
    // shrinks by 0.8 to 4096 × 2304. For HEVC, 6000 × 4000 shrinks by about 0.784, to the area of
    // 5120 × 2880, and 4703.0 × 3135.4 is cut to 4702 × 3134. The minimum gives up the
    // proportions: 4000 × 9 becomes 4000 × 16.
    const struct {
        int width, height;
        RecordingFormat format;
        PixelSize expected;
    } cases[] = {
        {1920, 1080, RecordingFormat::mp4H264, {1920, 1080}},
        {5120, 2880, RecordingFormat::mp4H264, {4096, 2304}},
        {5120, 2880, RecordingFormat::movH264, {4096, 2304}},
        {5120, 2880, RecordingFormat::mp4HEVC, {5120, 2880}},
        {6016, 3384, RecordingFormat::mp4H264, {4096, 2304}},
        {6016, 3384, RecordingFormat::mp4HEVC, {5120, 2880}},
        {1001, 601, RecordingFormat::mp4H264, {1000, 600}},
        {10, 10, RecordingFormat::mp4H264, {16, 16}},
        {4000, 9, RecordingFormat::mp4H264, {4000, 16}},
        {6000, 4000, RecordingFormat::mp4HEVC, {4702, 3134}},
    };
    for (const auto& each : cases) {
        const PixelSize size = outputSize(each.width, each.height, each.format);
        EXPECT_EQ(size, each.expected) << each.width << "×" << each.height << " " << each.format.label().toStdString()
                                       << " gave " << size.width << "×" << size.height;
    }
}

TEST(OutputSize, BitRateFollowsSizeFrameRateAndCodec)
{
    // H.264 at 30 a second gets 6 bits per pixel: 2,073,600 × 6 = 12,441,600. The rate grows with
    // the square root of the frame rate, so 60 a second costs 1.414 times as much, and HEVC takes
    // 0.6 of it. 3840 × 2160 would need 49,766,400 and is held at 40,000,000. Rates of 0 and below
    // count as 1.
    const struct {
        int width, height;
        RecordingFormat format;
        int frameRate;
        qint64 expected;
    } cases[] = {
        {1920, 1080, RecordingFormat::mp4H264, 30, 12'441'600},
        {1920, 1080, RecordingFormat::mp4H264, 60, 17'595'079},
        {1920, 1080, RecordingFormat::mp4HEVC, 30, 7'464'960},
        {3840, 2160, RecordingFormat::mp4H264, 30, 40'000'000},
        {1920, 1080, RecordingFormat::mp4H264, 0, 2'271'514},
        {1920, 1080, RecordingFormat::mp4H264, -5, 2'271'514},
    };
    for (const auto& each : cases)
        EXPECT_EQ(averageVideoBitRate(each.width, each.height, each.format, each.frameRate), each.expected)
            << each.width << "×" << each.height << " at " << each.frameRate;
}

TEST(OutputSize, EncoderSettingsOfARecording)
{
    const Compressor::VideoSettings all;
    const MovieWriter::VideoSettings h264 = WriterSetup::videoSettings(1920, 1080, RecordingFormat::mp4H264, 30, all);
    EXPECT_EQ(h264.codec, MovieWriter::Codec::h264);
    // Two seconds' worth of frames: 2 × 30.
    EXPECT_EQ(h264.keyFrameInterval, 60);
    EXPECT_EQ(h264.expectedFrameRate, 30);
    EXPECT_TRUE(h264.highProfile);
    EXPECT_EQ(h264.averageBitRate, 12'441'600);
    const MovieWriter::VideoSettings hevc = WriterSetup::videoSettings(1920, 1080, RecordingFormat::mp4HEVC, 30, all);
    EXPECT_EQ(hevc.codec, MovieWriter::Codec::hevc);
    EXPECT_FALSE(hevc.highProfile) << "no profile level for HEVC";
    const MovieWriter::VideoSettings still = WriterSetup::videoSettings(1920, 1080, RecordingFormat::movH264, 0, all);
    // A rate of 0 counts as 1 here too, giving 2 × 1.
    EXPECT_EQ(still.keyFrameInterval, 2);
    EXPECT_EQ(still.expectedFrameRate, 1);
    // With all three switches off, the optional settings fall away.
    const MovieWriter::VideoSettings bare =
        WriterSetup::videoSettings(1920, 1080, RecordingFormat::mp4H264, 30, {false, false, false});
    EXPECT_FALSE(bare.highProfile);
    EXPECT_EQ(bare.expectedFrameRate, std::nullopt);
    EXPECT_EQ(bare.keyFrameInterval, 60) << "the key-frame interval is never dropped";

    EXPECT_EQ(RecordingFormat(RecordingFormat::movH264).fileType(), MovieWriter::Container::quickTime);
    EXPECT_EQ(RecordingFormat(RecordingFormat::mp4HEVC).fileType(), MovieWriter::Container::mp4);
    EXPECT_EQ(RecordingFormat(RecordingFormat::mp4HEVC).codec(), MovieWriter::Codec::hevc);
    EXPECT_EQ(RecordingFormat(RecordingFormat::movH264).codec(), MovieWriter::Codec::h264);
}

TEST(OutputSize, SoundTracksByKind)
{
    // The values are sample rate, channels and bit rate. A word that isn't known is not refused
    // but gets the same stereo track as "system".
    EXPECT_EQ(WriterSetup::audioSettings(QStringLiteral("mic")), (MovieWriter::AudioSettings{48000, 1, 96000}));
    EXPECT_EQ(WriterSetup::audioSettings(QStringLiteral("system")), (MovieWriter::AudioSettings{48000, 2, 160000}));
    EXPECT_EQ(WriterSetup::audioSettings(QStringLiteral("Mic")), (MovieWriter::AudioSettings{48000, 2, 160000}))
        << "only the exact word is the microphone";
}

} // namespace
} // namespace tarnwick
