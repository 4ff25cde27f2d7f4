/*
 * Measures a stream in one pass and draws the figures at the end. process sends each sample
 * through two filters and adds its square to the open 100 ms segment, while peaks, clipping,
 * channel sums and stereo products come from the raw sample. closeSegment turns the energies into
 * one weighted power, and finish joins those powers into overlapping blocks, gates them and
 * searches them for silence. Call finish last: it may close a part-filled segment, after which
 * further samples would start the next one off the 100 ms grid.
 */
#include "media/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace tarnwick::MediaConvert {

namespace {

// Stands for the level of zero power; it lies below every finite level, so highest can start from
// it.
constexpr double kSilence = -std::numeric_limits<double>::infinity();
// A segment above this power is loud; a channel below this peak silent.
constexpr double kLoudPower = 1e-6;
// As levels, this peak is −80 dB of full scale and kLoudPower about −60.7 LUFS.
constexpr double kSilentPeak = 1e-4;
// Turns segment numbers into seconds in finish, so it must agree with the segment length set in
// the constructor.
constexpr double kSegmentSeconds = 0.1;
constexpr double kAbsoluteGate = -70;

using Phases = std::array<std::array<double, 12>, 4>;

// The 48-tap interpolator of the true peak, a Kaiser-windowed sinc (β = 8)
// in four phases of 12 taps, each phase summing to about 1.
const Phases& phaseTable()
{
    static const Phases phases = [] {
        // The modified Bessel function as the sum of its squared series terms; for arguments up to
        // 8 the terms have long become negligible by k = 30.
        const auto besselI0 = [](double z) {
            double sum = 0;
            double term = 1;  // (z/2)^k / k!
            for (int k = 0; k <= 30; ++k) {
                if (k > 0)
                    term *= (z / 2) / k;
                sum += term * term;
            }
            return sum;
        };
        std::array<double, 48> taps{};
        const double i0Beta = besselI0(8);
        for (int n = 0; n < 48; ++n) {
            // The centre, 23.5, lies between two taps, so t is never 0 and the division needs no
            // special case. Dividing by 4 puts the sinc's zeros four taps apart, one input sample.
            const double t = (n - 23.5) * std::numbers::pi / 4;
            // Runs from −1 to 1 across the taps; the max below keeps rounding at the ends from
            // giving the square root a negative number.
            const double x = 2.0 * n / 47 - 1;
            taps[std::size_t(n)] = std::sin(t) / t * besselI0(8 * std::sqrt(std::max(0.0, 1 - x * x))) / i0Beta;
        }
        // Makes the taps sum to 4, so that each of the four phases keeps a steady signal at about
        // its own level.
        const double scale = std::accumulate(taps.begin(), taps.end(), 0.0) / 4;
        // Tap n goes to phase n % 4, place n / 4: tap 6 is phase 2, place 1.
        Phases made{};
        for (std::size_t n = 0; n < 48; ++n)
            made[n % 4][n / 4] = taps[n] / scale;
        return made;
    }();
    return phases;
}

// The constant is BS.1770's: a weighted power of 1 reads −0.691 LUFS.
double loudness(double power) { return power > 0 ? -0.691 + 10 * std::log10(power) : kSilence; }

double decibels(double linear) { return linear > 0 ? 20 * std::log10(linear) : kSilence; }

// The mean powers of windows of `length` segments every `hop`; one window of
// them all when there are fewer.
std::vector<double> blocks(const std::vector<double>& segments, std::size_t length, std::size_t hop)
{
    if (segments.empty())
        return {};
    if (segments.size() < length)
        return {std::accumulate(segments.begin(), segments.end(), 0.0) / double(segments.size())};
    std::vector<double> made;
    // Windows overlap when the hop is shorter than the length, and a tail that does not fill one
    // is left out: 10 segments with length 4 and hop 1 give 7 windows.
    for (std::size_t start = 0; start + length <= segments.size(); start += hop)
        made.push_back(std::accumulate(segments.begin() + std::ptrdiff_t(start),
                                       segments.begin() + std::ptrdiff_t(start + length), 0.0)
                       / double(length));
    return made;
}

// The blocks above the absolute gate.
std::vector<double> gated(const std::vector<double>& powers)
{
    std::vector<double> kept;
    for (const double power : powers)
        if (power > 0 && loudness(power) > kAbsoluteGate)
            kept.push_back(power);
    return kept;
}

// Callers make sure there is at least one value; an empty list would divide by zero.
double mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Gates twice: blocks at or below −70 LUFS go first, then those 10 LU or more below the mean of
// the rest. With that mean at −20 LUFS, a block at −32 is dropped. Means are taken over powers,
// not over decibels.
double integratedLoudness(const std::vector<double>& momentary)
{
    const std::vector<double> kept = gated(momentary);
    if (kept.empty())
        return kSilence;
    const double threshold = loudness(mean(kept)) - 10;
    std::vector<double> loud;
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(loud),
                 [threshold](double power) { return loudness(power) > threshold; });
    return loud.empty() ? kSilence : loudness(mean(loud));
}

// Uses a relative gate of 20 LU, wider than the one for integrated loudness, and gives the spread
// between the 10th and 95th percentiles. Fewer than two blocks have no spread and give 0.
double loudnessRange(const std::vector<double>& shortTerm)
{
    const std::vector<double> kept = gated(shortTerm);
    if (kept.size() < 2)
        return 0;
    const double threshold = loudness(mean(kept)) - 20;
    std::vector<double> values;
    for (const double power : kept)
        if (loudness(power) > threshold)
            values.push_back(loudness(power));
    if (values.size() < 2)
        return 0;
    std::sort(values.begin(), values.end());
    // Interpolates between neighbours: with 11 values, 0.95 falls at 9.5, halfway between
    // values[9] and values[10].
    const auto percentile = [&values](double q) {
        const double x = double(values.size() - 1) * q;
        const std::size_t i = std::size_t(x);
        const std::size_t j = std::min(i + 1, values.size() - 1);
        return values[i] + (x - double(i)) * (values[j] - values[i]);
    };
    return percentile(0.95) - percentile(0.10);
}

// Takes the blocks ungated, and gives minus infinity when there are none.
double highest(const std::vector<double>& powers)
{
    double top = kSilence;
    for (const double power : powers)
        top = std::max(top, loudness(power));
    return top;
}

} // namespace

LoudnessMeter::LoudnessMeter(Config config)
    : sampleRate_(config.sampleRate), channels_(std::size_t(std::max(config.channels, 1)))
{
    if (!std::isfinite(sampleRate_) || sampleRate_ <= 0)
        throw std::invalid_argument("a loudness meter needs a positive, finite sample rate");
    const double fs = sampleRate_;
    // First stage of the K weighting, a high shelf with a gain of 1 at 0 Hz rising to vh, about 4
    // dB, at the top. The coefficients are worked out for the stream's rate, because a fixed set
    // fits one rate alone.
    Biquad shelf;
    {
        const double k = std::tan(5284.078578647628 / fs);
        const double vh = 1.5848647011308556;
        const double vb = 1.2587209302325617;
        const double q = 0.7071752369554196;
        const double a0 = 1 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2 * (k * k - 1) / a0;
        shelf.a2 = (1 - k / q + k * k) / a0;
    }
    Biquad highPass;
    {
        const double k = std::tan(119.8061151453059 / fs);
        const double q = 0.5003270373238773;
        const double a0 = 1 + k / q + k * k;
        // These three put both zeros at 0 Hz, so a constant offset in the signal adds nothing
        // lasting to the loudness.
        highPass.b0 = 1;
        highPass.b1 = -2;
        highPass.b2 = 1;
        highPass.a1 = 2 * (k * k - 1) / a0;
        highPass.a2 = (1 - k / q + k * k) / a0;
    }
    // Each channel gets its own copies, since a Biquad also holds the running state of its signal.
    shelves_.assign(channels_, shelf);
    highPasses_.assign(channels_, highPass);
    weights_.assign(channels_, 1.0);
    if (channels_ >= 5) {
        // The surround channels of a 5.1 order (L R C LFE Ls Rs): no LFE,
        // the rear pair raised by 1.5 dB.
        weights_[3] = 0;
        // The weight multiplies power, so 1.41 is 10·log10(1.41), about 1.5 dB. Channels past the
        // sixth keep 1.0.
        for (std::size_t c = 4; c < std::min<std::size_t>(channels_, 6); ++c)
            weights_[c] = 1.41;
    }
    segmentEnergy_.assign(channels_, 0);
    // 44100 Hz gives 4410 frames; 11025 Hz gives 1103, rounded from 1102.5.
    segmentLength_ = std::size_t(std::lround(fs / 10));
    clipRun_.assign(channels_, 0);
    channelPeak_.assign(channels_, 0);
    history_.assign(channels_, {});
    channelSum_.assign(channels_, 0);
}

void LoudnessMeter::process(const float* samples, std::size_t count)
{
    const std::size_t frames = count / channels_;
    const Phases& phases = phaseTable();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* in = samples + frame * channels_;
        double left = 0;
        double right = 0;
        for (std::size_t c = 0; c < channels_; ++c) {
            const double x = in[c];
            const double magnitude = std::abs(x);
            channelPeak_[c] = std::max(channelPeak_[c], magnitude);
            channelSum_[c] += x;
            if (magnitude >= 1.0) {
                // Counts a run once, at its third full-scale sample in a row: two in a row count
                // nothing, fifty count one. The run length is kept per channel and across calls.
                if (++clipRun_[c] == 3)
                    ++clippedRuns_;
            } else {
                clipRun_[c] = 0;
            }
            if (c == 0)
                left = x;
            else if (c == 1)
                right = x;
            // The filters must see every sample in order, as their state carries on from one to
            // the next.
            const double weighted = highPasses_[c].apply(shelves_[c].apply(x));
            segmentEnergy_[c] += weighted * weighted;

            std::array<double, 12>& history = history_[c];
            // Shifts the history one place, dropping the oldest. It copies from the back because
            // the ranges overlap; going forward would fill the array with its first value.
            std::copy_backward(history.begin(), history.end() - 1, history.end());
            history[0] = x;
            // Each phase gives the signal at one of four points between input samples. None falls
            // on a sample itself, so the true peak can come out slightly below the sample peak.
            for (const std::array<double, 12>& phase : phases) {
                double value = 0;
                for (std::size_t m = 0; m < 12; ++m)
                    value += phase[m] * history[m];
                truePeak_ = std::max(truePeak_, std::abs(value));
            }
        }
        if (channels_ >= 2) {
            sumLL_ += left * left;
            sumRR_ += right * right;
            sumLR_ += left * right;
            maxLRDifference_ = std::max(maxLRDifference_, std::abs(left - right));
        }
        if (++segmentSamples_ == segmentLength_)
            closeSegment();
    }
    samplePeak_ = *std::max_element(channelPeak_.begin(), channelPeak_.end());
    totalSamples_ += frames;
}

// Needs at least one frame in the segment, since it divides by the number gathered; that also
// gives a short last segment a proper mean.
void LoudnessMeter::closeSegment()
{
    double power = 0;
    for (std::size_t c = 0; c < channels_; ++c)
        power += weights_[c] * segmentEnergy_[c] / double(segmentSamples_);
    segments_.push_back(power);
    if (power > kLoudPower) {
        // Tests whether a number is set, not its value, so segment 0 counts as found.
        if (!firstLoudSegment_)
            firstLoudSegment_ = segments_.size() - 1;
        lastLoudSegment_ = segments_.size() - 1;
    }
    // Clears the energies but not the filter states, which run on through the segment border.
    std::fill(segmentEnergy_.begin(), segmentEnergy_.end(), 0.0);
    segmentSamples_ = 0;
}

LoudnessResult LoudnessMeter::finish()
{
    // At 48000 Hz a rest of 2401 frames becomes a segment; one of 2400 stays out of the loudness
    // but still counts in the peaks and the duration.
    if (segmentSamples_ > segmentLength_ / 2)
        closeSegment();
    // Momentary blocks last 400 ms and start every 100 ms; short-term ones last 3 s and start
    // every second.
    const std::vector<double> momentary = blocks(segments_, 4, 1);
    const std::vector<double> shortTerm = blocks(segments_, 30, 10);

    LoudnessResult result;
    result.integrated = integratedLoudness(momentary);
    result.range = loudnessRange(shortTerm);
    result.maxMomentary = highest(momentary);
    result.maxShortTerm = highest(shortTerm);
    result.truePeakDB = decibels(truePeak_);
    result.samplePeakDB = decibels(samplePeak_);
    result.clippedRuns = clippedRuns_;
    result.duration = double(totalSamples_) / sampleRate_;
    const auto notNegative = [](double value) { return value >= 0 ? value : 0.0; };  // NaN too
    result.leadingSilence =
        notNegative(firstLoudSegment_ ? double(*firstLoudSegment_) * kSegmentSeconds : result.duration);
    // A part-filled last segment counts as a full 100 ms here, so the difference can fall below
    // zero: 1.06 s with segment 10 loud gives −0.04, which becomes 0.
    result.trailingSilence = notNegative(
        lastLoudSegment_ ? result.duration - double(*lastLoudSegment_ + 1) * kSegmentSeconds : result.duration);
    for (std::size_t c = 0; c < channels_; ++c)
        if (channelPeak_[c] < kSilentPeak)
            result.silentChannels.append(int(c));
    // Near 1 when the two channels move together, near −1 when one is inverted; left unset when
    // either is all zero, as the division has no answer then.
    if (channels_ >= 2 && sumLL_ > 0 && sumRR_ > 0)
        result.phaseCorrelation = sumLR_ / std::sqrt(sumLL_ * sumRR_);
    // Takes the worst channel's mean, so opposite offsets in two channels do not cancel out.
    if (totalSamples_ > 0)
        for (const double sum : channelSum_)
            result.dcOffset = std::max(result.dcOffset, std::abs(sum) / double(totalSamples_));
    // Compares channels 0 and 1 and needs silentChannels filled above: a silent first channel
    // rules the finding out, or two silent channels would count as identical.
    result.identicalChannels =
        channels_ >= 2 && !result.silentChannels.contains(0) && maxLRDifference_ < 1e-6;
    // Looks between the first and the last loud segment, so silence at the ends is no dropout.
    if (firstLoudSegment_ && lastLoudSegment_ && *firstLoudSegment_ < *lastLoudSegment_) {
        std::optional<std::size_t> silentFrom;
        for (std::size_t s = *firstLoudSegment_; s <= *lastLoudSegment_; ++s) {
            if (segments_[s] <= kLoudPower) {
                if (!silentFrom)
                    silentFrom = s;
                continue;
            }
            // A gap must last two segments: 12 and 13 quiet with 14 loud gives 1.2 to 1.4 s. The
            // loop ends on a loud segment, so the last gap is closed as well.
            if (silentFrom && s - *silentFrom >= 2)
                result.dropouts.append({double(*silentFrom) * kSegmentSeconds, double(s) * kSegmentSeconds});
            silentFrom.reset();
        }
    }
    return result;
}

} // namespace tarnwick::MediaConvert
