/*
 * Checks how times, frame rates and codec codes become text for display, using inputs with their
 * expected strings. The time and rate tables cover rounding at its borders and numbers that are
 * negative or not finite. The codec checks go from code or library name to shown name, and from
 * library name to four-character code, including what comes back when there is no entry.
 */
#include "media/info/CodecNames.h"
#include "media/info/MediaTimeTexts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(MediaTimeTextsTest, TimecodesShowMinutesSecondsAndFramesAtTwentyFive)
{
    // 205.5 s is 3 min 25 s plus 12.5 frames at 25 a second, and the half frame is dropped. 59.999
    // s is 1499.975 frames, 0.025 short of 1500 and so outside the tolerance, which leaves it on
    // frame 24 of second 59.
    const struct {
        double seconds;
        QString text;
    } cases[] = {
        {205.5, u"03:25:12"_s},
        {3723, u"02:03:00"_s},     // 1 h 2 min 3 s: the hours are not shown
        {0.039999, u"00:00:01"_s}, // within 0.01 of a whole frame
        {0.039, u"00:00:00"_s},    // 0.975 frames: rounded down
        {59.999, u"00:59:24"_s},
        {0, u"00:00:00"_s},
        {-3, u"00:00:00"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"00:00:00"_s},
        {std::numeric_limits<double>::infinity(), u"00:00:00"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MediaTimeTexts::timecode(each.seconds, 25), each.text) << each.seconds;
}

TEST(MediaTimeTextsTest, FrameRatesSnapToCommonOnesAndLoseTrailingZeros)
{
    // 23.98 is 0.004 from 23.976 but 0.02 from 24, so it takes the former. 24.0099 and 24.0101
    // bracket the snapping distance of 0.01; beyond it a rate keeps its own digits.
    const struct {
        double rate;
        QString text;
    } cases[] = {
        {29.97002, u"29.97"_s}, {25, u"25"_s},   {23.976, u"23.976"_s}, {23.98, u"23.976"_s},
        {0, u"0"_s},            {12.5, u"12.5"_s}, {59.945, u"59.94"_s},  {std::numeric_limits<double>::quiet_NaN(), u"0"_s},
        {59.94005994, u"59.94"_s}, {100, u"100"_s}, {29.98, u"29.98"_s}, {23.976023976, u"23.976"_s},
        {24.0099, u"24"_s}, {24.0101, u"24.01"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MediaTimeTexts::frameRate(each.rate), each.text) << each.rate;
}

TEST(CodecNamesTest, CodesAndLibraryNamesGiveTheShownNames)
{
    EXPECT_EQ(CodecNames::video("avc1"), u"H.264"_s);
    EXPECT_EQ(CodecNames::video("apch"), u"ProRes 422 HQ"_s);
    EXPECT_EQ(CodecNames::video("xd5c"), u"XDCAM HD422"_s);
    // A code is not matched by its first letters: this one differs from the code above in its last
    // letter and comes back as it is.
    EXPECT_EQ(CodecNames::video("xd5g"), u"xd5g"_s);
    EXPECT_EQ(CodecNames::video("xdv9"), u"XDCAM HD"_s);
    EXPECT_EQ(CodecNames::video("AVdn"), u"DNxHD"_s);
    EXPECT_EQ(CodecNames::video("H264 "), u"H264"_s) << "other codes as trimmed text";
    EXPECT_EQ(CodecNames::video(QByteArray("\x01\x02\x03\x04", 4)), u"?"_s);

    // The audio checks chain two lookups, library name to format ID and ID to shown name, so a
    // break in either one fails here.
    EXPECT_EQ(CodecNames::audio(CodecNames::audioFormatID("aac")), u"AAC"_s);
    EXPECT_EQ(CodecNames::audio(CodecNames::audioFormatID("mp3float")), u"MP3"_s);
    EXPECT_EQ(CodecNames::audio(CodecNames::audioFormatID("pcm_s24le")), u"PCM"_s);
    EXPECT_EQ(CodecNames::audio(CodecNames::audioFormatID("eac3")), u"Dolby Digital"_s);
    EXPECT_EQ(CodecNames::audio(CodecNames::audioFormatID("vorbis")), u"vorbis"_s);

    EXPECT_EQ(CodecNames::videoFourCC("hevc"), QByteArray("hvc1"));
    EXPECT_EQ(CodecNames::videoFourCC("theora"), std::nullopt);
}

} // namespace
} // namespace tarnwick
