#include "platform/audio/AudioInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarnwick {
namespace {

struct RateCase {
    int target;    // the rate the input is made for
    int device;    // the rate the device delivers
    int channels;  // the device's channels
    float peak;    // of the mono that comes out
};

class AudioInputRateTest : public ::testing::TestWithParam<RateCase> {};

// A second of a 440 Hz tone at half scale on every channel, in the
// device's blocks, comes out as about a second of mono at the target rate;
// stereo is folded down by libswresample's −3 dB rule (each side × √½).
TEST_P(AudioInputRateTest, ChunksComeAtTheTargetRate)
{
    const RateCase c = GetParam();
    AudioInput input(c.target);
    EXPECT_EQ(input.rate(), c.target);
    std::vector<float> heard;
    input.setChunkHandler([&](QList<float> chunk) { heard.insert(heard.end(), chunk.begin(), chunk.end()); });
    std::vector<float> block(size_t(AudioInput::kBlockFrames) * size_t(c.channels));
    for (int frame = 0; frame < c.device;) {
        const int frames = std::min(AudioInput::kBlockFrames, c.device - frame);
        for (int at = 0; at < frames; ++at)
            for (int channel = 0; channel < c.channels; ++channel)
                block[size_t(at * c.channels + channel)] =
                    0.5f * float(std::sin(2 * std::numbers::pi * 440 * double(frame + at) / c.device));
        input.deliver(block.data(), frames, c.device, c.channels);
        frame += frames;
    }
    // The resampler holds back a few frames of its filter.
    EXPECT_NEAR(double(heard.size()), c.target, 64.0);
    float loudest = 0;
    for (const float sample : heard)
        loudest = std::max(loudest, std::fabs(sample));
    EXPECT_NEAR(loudest, c.peak, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioInputRateTest,
                         ::testing::Values(RateCase{AudioInput::kSampleRate, 44100, 2, 0.707f},
                                           RateCase{48000, 44100, 2, 0.707f}, RateCase{48000, 48000, 1, 0.5f},
                                           RateCase{16000, 48000, 1, 0.5f}));

} // namespace
} // namespace tarnwick
