#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace tarnwick::test {

// `seconds` of a 440 Hz sine at `amplitude`, 48 kHz, the same on each of
// `channels` interleaved channels.
inline std::vector<float> sineTone(double seconds, int channels, float amplitude = 0.5f)
{
    const auto frames = size_t(seconds * 48000);
    std::vector<float> samples(frames * size_t(channels));
    for (size_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * size_t(channels) + size_t(channel)] =
                amplitude * float(std::sin(2 * std::numbers::pi * 440 * double(frame) / 48000));
    return samples;
}

} // namespace tarnwick::test
