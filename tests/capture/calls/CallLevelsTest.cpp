/*
 * Checks the arithmetic behind the call level meters on plain buffers and numbers, with no sound
 * device. Peak levels run from a table through one parameterised test. The microphone level is
 * checked in its two halves, first decibels to meter value, then a block of samples to decibels.
 */
#include "capture/calls/CallLevels.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <vector>

namespace tarnwick {
namespace {

struct PeakCase {
    const char* name;
    std::vector<float> samples;
    qsizetype length;  // bytes looked at; -1: all
    float level;
};

class PeakLevelTest : public ::testing::TestWithParam<PeakCase> {};

TEST_P(PeakLevelTest, ReadsTheLargestSampledValueTimesOnePointSix)
{
    const PeakCase& c = GetParam();
    const auto* bytes = reinterpret_cast<const char*>(c.samples.data());
    // The length is in bytes, not samples, so three bytes hold no whole float and read 0.
    const qsizetype length = c.length < 0 ? qsizetype(c.samples.size() * sizeof(float)) : c.length;
    // Worked from the table: 0.5 × 1.6 = 0.8, while 0.7 × 1.6 = 1.12 is capped at 1.
    EXPECT_NEAR(CallLevels::peakLevel(c.samples.empty() ? nullptr : bytes, length), c.level, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, PeakLevelTest,
    ::testing::Values(PeakCase{"Empty", {}, 0, 0}, PeakCase{"ThreeBytes", {0.9f}, 3, 0},
                      PeakCase{"SevenTenthsIsCapped", {0.7f, 0, 0, 0}, -1, 1},
                      PeakCase{"HalfReadsEightTenths", {-0.5f, 0.1f}, -1, 0.8f},
                      // Only every eighth value is looked at: the loud one at 3 is not.
                      PeakCase{"EveryEighthOnly", {0.1f, 0, 0, 0.9f, 0, 0, 0, 0, 0.25f}, -1, 0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MicrophoneLevelTest, MapsDecibelsOntoTheMeter)
{
    struct Case {
        double decibels;
        float level;
    };
    // The meter is a straight line from −50 dB to 0 dB, clamped at both ends: −25 gives (−25 + 50)
    // / 50 = 0.5.
    for (const Case& c : {Case{-160, 0}, Case{-60, 0}, Case{-50, 0}, Case{-25, 0.5f}, Case{0, 1}, Case{6, 1}})
        EXPECT_NEAR(CallLevels::microphoneLevel(c.decibels), c.level, 1e-6) << c.decibels;
    // NaN fails every ordered comparison, so clamping by comparison alone need not catch it.
    EXPECT_EQ(CallLevels::microphoneLevel(std::nan("")), 0);
}

TEST(MicrophoneLevelTest, TheMeanPowerOfABlockIsInDecibels)
{
    const std::vector<float> full(480, 1.0f);
    EXPECT_NEAR(CallLevels::meanPowerDecibels(full.data(), qsizetype(full.size())), 0, 1e-9);
    // A square wave of ±0.1 has a power of 0.01: −20 dB.
    std::vector<float> square(480);
    for (size_t at = 0; at < square.size(); ++at)
        square[at] = at % 2 ? 0.1f : -0.1f;
    EXPECT_NEAR(CallLevels::meanPowerDecibels(square.data(), qsizetype(square.size())), -20, 1e-4);
    const std::vector<float> silence(480, 0.0f);
    // The logarithm of zero power is minus infinity, so silence and an empty block both read the
    // floor of −160.
    EXPECT_EQ(CallLevels::meanPowerDecibels(silence.data(), qsizetype(silence.size())), -160);
    EXPECT_EQ(CallLevels::meanPowerDecibels(nullptr, 0), -160);
}

} // namespace
} // namespace tarnwick
