#include "media/audio/SpeechSpans.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick::SpeechSpans {
namespace {

constexpr int kRate = 16000;

// A stretch of the recording: its length in seconds and the level of its
// 400 Hz tone in dB, none for digital silence.
struct Stretch {
    double seconds = 0;
    std::optional<double> level;
};

// A whole number of 400 Hz cycles fits every 20 ms frame, so each frame
// of a stretch has exactly the stretch's level.
std::vector<float> recording(const std::vector<Stretch>& stretches)
{
    std::vector<float> samples;
    for (const Stretch& stretch : stretches) {
        const auto count = std::size_t(std::lround(stretch.seconds * kRate));
        const double amplitude = stretch.level ? std::pow(10.0, *stretch.level / 20) * std::numbers::sqrt2 : 0;
        for (std::size_t i = 0; i < count; ++i)
            samples.push_back(float(amplitude * std::sin(2 * std::numbers::pi * 400 * double(i) / kRate)));
    }
    return samples;
}

// With the settings the long transcription passes.
std::vector<Span> spans(const std::vector<float>& samples)
{
    return detect(samples, kRate, 2, 0.4, 0.25, 90);
}

constexpr int64_t kSamplesPerFrame = kRate / 50;

Span frames(int64_t start, int64_t end) { return {start * kSamplesPerFrame, end * kSamplesPerFrame}; }

TEST(SpeechSpansTest, SilenceAndARecordingWithoutAWholeFrameHaveNoSpan)
{
    EXPECT_TRUE(spans(recording({{30, std::nullopt}})).empty());
    EXPECT_TRUE(spans(std::vector<float>(kSamplesPerFrame - 1, 0.5f)).empty());
    EXPECT_TRUE(spans({}).empty());
}

TEST(SpeechSpansTest, ABurstShorterThanTheMinimumIsDroppedALongerOneIsPaddedWithinTheRecording)
{
    const struct {
        std::vector<Stretch> stretches;
        std::vector<Span> expected;
    } cases[] = {
        {{{2, std::nullopt}, {0.2, -20}, {3, std::nullopt}}, {}},
        // Frames 100 to 115, padded by 20 on each side.
        {{{2, std::nullopt}, {0.3, -20}, {3, std::nullopt}}, {frames(80, 135)}},
        {{{0.1, std::nullopt}, {0.3, -20}, {3, std::nullopt}}, {frames(0, 40)}},
        {{{2, std::nullopt}, {0.3, -20}, {0.1, std::nullopt}}, {frames(80, 120)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spans(recording(c.stretches)), c.expected);
}

TEST(SpeechSpansTest, BurstsWithinTheGapMakeOneSpanFurtherApartTwo)
{
    // Bursts of frames 50–65 and, 1.5 s on, 140–155: one span.
    EXPECT_EQ(spans(recording({{1, std::nullopt}, {0.3, -20}, {1.5, std::nullopt}, {0.3, -20}, {2, std::nullopt}})),
              std::vector<Span>{frames(30, 175)});
    // 2.5 s apart the padded spans stay 1.7 s apart.
    EXPECT_EQ(spans(recording({{1, std::nullopt}, {0.3, -20}, {2.5, std::nullopt}, {0.3, -20}, {2, std::nullopt}})),
              (std::vector<Span>{frames(30, 85), frames(170, 225)}));
    // 0.8 s apart beyond a gap of 0.5 s, the padded spans overlap and join.
    EXPECT_EQ(detect(recording({{1, std::nullopt}, {0.3, -20}, {0.8, std::nullopt}, {0.3, -20}, {2, std::nullopt}}),
                     kRate, 0.5, 0.4, 0.25, 90),
              std::vector<Span>{frames(30, 140)});
}

TEST(SpeechSpansTest, ALongToneIsCutIntoPiecesOfTheMaximum)
{
    EXPECT_EQ(spans(recording({{200, -20}})),
              (std::vector<Span>{frames(0, 4500), frames(4500, 9000), frames(9000, 10000)}));
    // A span of exactly the maximum stays whole.
    EXPECT_EQ(spans(recording({{90, -20}})), std::vector<Span>{frames(0, 4500)});
}

TEST(SpeechSpansTest, AHighNoiseFloorStopsTheThresholdAtMinus35Decibels)
{
    // Nearly every frame is at −20 dB, so the floor is −20 and the
    // threshold −35: a pause at −34 dB counts as loud, one at −36 dB
    // splits the recording with a gap of 0.2 s.
    const struct {
        double pauseLevel;
        std::vector<Span> expected;
    } cases[] = {
        {-34, {frames(0, 500)}},
        {-36, {frames(0, 255), frames(275, 500)}},
    };
    for (const auto& c : cases) {
        const std::vector<float> samples = recording({{5, -20}, {0.6, c.pauseLevel}, {4.4, -20}});
        EXPECT_EQ(detect(samples, kRate, 0.2, 0.1, 0.25, 90), c.expected) << c.pauseLevel;
    }
}

} // namespace
} // namespace tarnwick::SpeechSpans
