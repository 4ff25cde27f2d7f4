/*
 * Turns blocks of float samples into meter values. The microphone takes two steps,
 * meanPowerDecibels and then microphoneLevel, while the call audio needs only peakLevel; nothing
 * is kept between calls.
 */
#include "capture/calls/CallLevels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnwick::CallLevels {

namespace {

constexpr double kSilenceDecibels = -160;
constexpr double kFloorDecibels = -50;
constexpr float kPeakGain = 1.6f;
constexpr qsizetype kPeakStride = 8;

} // namespace

double meanPowerDecibels(const float* samples, qsizetype count)
{
    if (count <= 0)
        return kSilenceDecibels;
    double sum = 0;
    for (qsizetype at = 0; at < count; ++at)
        sum += double(samples[at]) * samples[at];
    const double mean = sum / double(count);
    // The logarithm of 0 is minus infinity, so a block of zeros takes the silence value directly.
    // Samples all at 0.1 have a mean of 0.01, which is −20 dB and shows as 0.6.
    return mean > 0 ? std::max(kSilenceDecibels, 10 * std::log10(mean)) : kSilenceDecibels;
}

float microphoneLevel(double decibels)
{
    // std::clamp would let a NaN through to the meter.
    if (std::isnan(decibels))
        return 0;
    return float(std::clamp((decibels - kFloorDecibels) / -kFloorDecibels, 0.0, 1.0));
}

float peakLevel(const char* bytes, qsizetype length)
{
    if (!bytes || length < qsizetype(sizeof(float)))
        return 0;
    const qsizetype values = length / qsizetype(sizeof(float));
    float largest = 0;
    for (qsizetype at = 0; at < values; at += kPeakStride) {
        float value;
        // The bytes need not be aligned for a float, so the value is copied out.
        std::memcpy(&value, bytes + at * qsizetype(sizeof(float)), sizeof value);
        if (std::isfinite(value))
            largest = std::max(largest, std::fabs(value));
    }
    return std::min(1.0f, largest * kPeakGain);
}

} // namespace tarnwick::CallLevels
