/*
 * Checks the figures SequencePlayer reports about a picture: 8-bit sRGB levels, the probe's colour
 * and hex text, timecodes and histograms. Most tests call static functions with plain values or
 * with frames built in memory. The probe test instead plays PNG files written to a temporary
 * folder, holding back one load to see what is reported while a frame is still being decoded.
 */
#include "media/player/SequencePlayer.h"

#include "PlayerFixtures.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

namespace tarnwick {
namespace {

using Probe = SequencePlayer::Probe;

// Infinities and NaN can occur in float pixels, and converting them to an integer unchecked is
// undefined, so each readout needs a settled answer for them.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The pattern runs on across row ends, in row order, and must not be empty because its size is the
// divisor. Ten by three pixels with a pattern of two gives fifteen of each.
Frame filled(int width, int height, const std::vector<std::array<float, 4>>& pattern)
{
    std::vector<float> pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i)
        pixels.insert(pixels.end(), pattern[i % pattern.size()].begin(), pattern[i % pattern.size()].end());
    return Frame(width, height, std::move(pixels), QUrl(), 0);
}

// A sample falls into one bin per channel, so the sum is the number of pixels sampled.
int total(const std::vector<int>& bins)
{
    return std::accumulate(bins.begin(), bins.end(), 0);
}

// NaN shows as 255, like infinity, while negatives show as 0. The value 0.0031308 is where the
// sRGB curve leaves its straight part: times 12.92 and 255 it gives 10.3, so 10.
TEST(PlayerReadouts, EightBitSRGBOfLinearValues)
{
    const std::pair<float, int> cases[] = {{0.0F, 0},   {0.001F, 3},     {0.18F, 118},  {0.5F, 188}, {1.0F, 255},
                                           {2.0F, 255}, {kInfinity, 255}, {kNaN, 255}, {-0.1F, 0},  {-kInfinity, 0},
                                           {0.0031308F, 10}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SequencePlayer::srgb8(value), expected) << value;
}

// Alpha is left out of both results. A probe with just two channels gives two levels, and the hex
// text fills the absent third with 00.
TEST(PlayerReadouts, HexOfAProbe)
{
    struct Case {
        std::vector<float> rgba;
        std::vector<int> srgb8;
        QString hex;
    };
    const Case cases[] = {
        {{0.5F, 0.5F, 0.5F, 1}, {188, 188, 188}, QStringLiteral("#BCBCBC")},
        {{0, 0, 1, 1}, {0, 0, 255}, QStringLiteral("#0000FF")},
        {{1.5F, -3, kNaN, 0}, {255, 0, 255}, QStringLiteral("#FF00FF")},
        {{0.5F, 1}, {188, 255}, QStringLiteral("#BCFF00")},
    };
    for (const Case& c : cases) {
        const Probe probe{1, 2, c.rgba};
        EXPECT_EQ(probe.srgb8(), c.srgb8);
        EXPECT_EQ(probe.hex(), c.hex);
    }
}

// The loader outlives a player declared in a test body, and it is destroyed before the base
// class's folder, so its destructor can wait for running decodes first.
class PlayerProbe : public test::TempFolderTest {
protected:
    test::player::ScriptedLoader loads;
};

TEST_F(PlayerProbe, ProbeReadsTheDecodedFrameAtThePlayheadInsideIt)
{
    // Held before the player exists, so no early load of this file can slip through.
    loads.hold(QStringLiteral("frame_0003.png"));
    SequencePlayer player(test::player::writeSequence(temp, QStringLiteral("frame"), 5, QSize(8, 6)),
                          loads.loader());
    ASSERT_TRUE(test::spinUntil([&] { return player.cache().contains(0); }));
    // The last pixel of an 8 by 6 picture. It lies below the area the number is drawn in, so it
    // has the plain grey of frame 1, which is 6.
    const std::optional<Probe> corner = player.probe(7, 5);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->x, 7);
    EXPECT_EQ(corner->y, 5);
    ASSERT_EQ(corner->rgba.size(), 4U);
    EXPECT_EQ(corner->srgb8(), (std::vector<int>{6, 6, 6}));
    EXPECT_EQ(corner->rgba[3], 1.0F);
    // One step outside each of the four sides.
    for (const auto& [x, y] : {std::pair{-1, 0}, {8, 0}, {0, -1}, {0, 6}})
        EXPECT_FALSE(player.probe(x, y)) << x << "," << y;
    // Still decoding at the playhead.
    player.seek(2);
    // The earlier frame must not answer for the new position, even though it is decoded.
    EXPECT_FALSE(player.probe(0, 0));
    loads.release(QStringLiteral("frame_0003.png"));
    ASSERT_TRUE(test::spinUntil([&] { return player.cache().contains(2); }));
    EXPECT_EQ(player.probe(0, 0)->srgb8(), (std::vector<int>{18, 18, 18}));
}

// The rate is rounded to a whole number, halves upwards, and zero or NaN counts as 1. At 2.5,
// taken as 3, 100 frames are 33 seconds and 1 frame. An infinite rate never completes a second, so
// the frame field grows to three digits.
TEST(PlayerReadouts, TimecodeCountsWholeFramesOfTheRoundedRate)
{
    struct Case {
        qint64 index;
        double fps;
        const char* text;
    };
    const Case cases[] = {
        {100, 24, "00:00:04:04"},
        {100, 29.97, "00:00:03:10"},
        {100, 23.976, "00:00:04:04"},
        {100, 0, "00:01:40:00"},
        {90000, 25, "01:00:00:00"},
        {100, 1.5, "00:00:50:00"},
        {100, 2.5, "00:00:33:01"},
        {100, std::numeric_limits<double>::quiet_NaN(), "00:01:40:00"},
        {100, std::numeric_limits<double>::infinity(), "00:00:00:100"},
        {0, 24, "00:00:00:00"},
        {36, 23.976, "00:00:01:12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SequencePlayer::timecode(c.index, c.fps), QString::fromLatin1(c.text)) << c.index << " " << c.fps;
}

// The counts fit a stride of the pixel count divided by 200000, rounded down and at least 1:
// 2073600 pixels give 10, hence 207360 samples. A stride of 1 lasts until just under 400000
// pixels.
TEST(PlayerReadouts, HistogramSamplesFewerThanFourHundredThousandPixels)
{
    struct Case {
        int width;
        int height;
        int samples;
    };
    // Every 10th, every 5th and every pixel.
    for (const Case& c : {Case{1920, 1080, 207360}, Case{1000, 1000, 200000}, Case{400, 400, 160000},
                          Case{447, 447, 199809}, Case{448, 448, 200704}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::vector<std::vector<int>> bins =
            SequencePlayer::histogram(filled(c.width, c.height, {{0.5F, 0.25F, 0.75F, 0}}), 64, 0);
        ASSERT_EQ(bins.size(), 3U);
        for (const std::vector<int>& channel : bins) {
            ASSERT_EQ(channel.size(), 64U);
            EXPECT_EQ(total(channel), c.samples);
        }
    }
    // The stride picks pixels 0, 5, 10, …: of a pattern of five, only the first.
    const std::vector<std::vector<int>> strided = SequencePlayer::histogram(
        filled(1000, 1000, {{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}), 64, 0);
    // Starting at another pixel would sample only black and fill bin 0 instead.
    EXPECT_EQ(strided[0][63], 200000);
    EXPECT_EQ(strided[0][0], 0);
}

// The bin is the value times the gain times 64, rounded down and kept within 0…63: 0.2 at exposure
// -1 is 0.1, then 6.4, so bin 6. Unlike in srgb8, NaN goes to the bottom. The NaN alpha must not
// be counted in any channel.
TEST(PlayerReadouts, HistogramBinsAfterTheExposureGain)
{
    struct Case {
        float value;
        double exposure;
        int bin;
    };
    const Case cases[] = {{1.0F, 0, 63},      {0.5F, 0, 32},      {0.5F, 1, 63},       {0.25F, 1, 32},
                          {0.0F, 0, 0},       {-1.0F, 0, 0},      {kNaN, 0, 0},        {kInfinity, 0, 63},
                          {1e30F, 0, 63},     {0.999F, 0, 63},    {0.2F, -1, 6},       {0.015625F, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.exposure);
        const std::vector<std::vector<int>> bins =
            SequencePlayer::histogram(filled(2, 1, {{c.value, c.value, c.value, kNaN}}), 64, c.exposure);
        for (const std::vector<int>& channel : bins) {
            EXPECT_EQ(channel[std::size_t(c.bin)], 2);
            EXPECT_EQ(total(channel), 2);
        }
    }
}

// Without bins there are still three lists, one per colour channel, so callers can index them as
// usual; a negative count behaves like zero.
TEST(PlayerReadouts, OneBinTakesEverySampleAndNoBinsGiveEmptyLists)
{
    const Frame frame = filled(10, 3, {{0, 0.5F, kNaN, 1}, {7, -2, kInfinity, 0}});
    const std::vector<std::vector<int>> one = SequencePlayer::histogram(frame, 1, 0);
    ASSERT_EQ(one.size(), 3U);
    for (const std::vector<int>& channel : one)
        EXPECT_EQ(channel, std::vector<int>{30});
    for (int bins : {0, -4}) {
        const std::vector<std::vector<int>> none = SequencePlayer::histogram(frame, bins, 0);
        ASSERT_EQ(none.size(), 3U);
        for (const std::vector<int>& channel : none)
            EXPECT_TRUE(channel.empty());
    }
}

} // namespace
} // namespace tarnwick
