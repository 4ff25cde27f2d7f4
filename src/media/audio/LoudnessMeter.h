#pragma once

#include "media/audio/LoudnessResult.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tarnwick::MediaConvert {

// Loudness after BS.1770 as R 128 gates it (integrated, range, highest
// momentary and short-term), true peak by 4× oversampling, sample peak, and
// the technical findings of the delivery checks (clipped runs, silence at
// the ends, silent channels, phase, DC offset, dropouts) of one stream of
// interleaved floats, full scale ±1.0, fed buffer by buffer. Every state
// carries across buffers, so the result does not depend on where the
// stream is cut; memory grows by one number per 100 ms. A plain value for
// one thread; any thread.
class LoudnessMeter {
public:
    struct Config {
        int channels = 1;         // below 1 counts as 1
        double sampleRate = 0;    // Hz; positive and finite
    };

    // One second-order section in transposed direct form II.
    struct Biquad {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1 = 0, z2 = 0;
        double apply(double in)
        {
            const double out = b0 * in + z1;
            z1 = b1 * in - a1 * out + z2;
            z2 = b2 * in - a2 * out;
            return out;
        }
    };

    // Throws std::invalid_argument for a rate that is not positive and finite.
    explicit LoudnessMeter(Config config);

    // `count` samples interleaved by frame; an incomplete last frame is
    // dropped, not carried into the next call.
    void process(const float* samples, std::size_t count);

    // Closes the open segment when it is more than half full and gives the
    // figures; calling it again gives the same.
    LoudnessResult finish();

    // The weighted mean-square power of every closed 100 ms segment.
    const std::vector<double>& segments() const { return segments_; }
    int clippedRuns() const { return clippedRuns_; }
    // Each channel's sum of its raw samples.
    const std::vector<double>& channelSums() const { return channelSum_; }
    const Biquad& shelf(int channel) const { return shelves_[std::size_t(channel)]; }
    const Biquad& highPass(int channel) const { return highPasses_[std::size_t(channel)]; }
    std::size_t segmentLength() const { return segmentLength_; }
    // The sums of L², R² and L·R over every frame and the largest |L − R|,
    // L and R being channels 0 and 1; all 0 for a single channel.
    double sumLL() const { return sumLL_; }
    double sumRR() const { return sumRR_; }
    double sumLR() const { return sumLR_; }
    double maxLRDifference() const { return maxLRDifference_; }
    // The first and the last closed segment whose power is above 1e-6.
    std::optional<std::size_t> firstLoudSegment() const { return firstLoudSegment_; }
    std::optional<std::size_t> lastLoudSegment() const { return lastLoudSegment_; }
    // The whole frames fed so far.
    std::size_t frames() const { return totalSamples_; }

private:
    void closeSegment();

    double sampleRate_;
    std::size_t channels_;
    std::vector<Biquad> shelves_;
    std::vector<Biquad> highPasses_;
    std::vector<double> weights_;
    std::vector<double> segmentEnergy_;
    std::size_t segmentSamples_ = 0;
    std::size_t segmentLength_;
    std::vector<double> segments_;
    double samplePeak_ = 0;
    double truePeak_ = 0;
    int clippedRuns_ = 0;
    std::vector<int> clipRun_;
    std::size_t totalSamples_ = 0;
    std::vector<double> channelPeak_;
    // The last 12 raw samples of each channel, newest first, channel after
    // channel.
    std::vector<std::array<double, 12>> history_;
    double sumLL_ = 0, sumRR_ = 0, sumLR_ = 0;
    std::vector<double> channelSum_;
    double maxLRDifference_ = 0;
    std::optional<std::size_t> firstLoudSegment_;
    std::optional<std::size_t> lastLoudSegment_;
};

} // namespace tarnwick::MediaConvert
