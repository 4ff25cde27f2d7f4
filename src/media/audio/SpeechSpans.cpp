/*
 * Finds the loud stretches of a recording in three passes over 20 ms frames. Samples become one
 * level per frame, the levels give a threshold from their own quiet end, and frames above it are
 * gathered into runs. detect() then drops short runs, pads and joins the others and cuts them to
 * length. All of this counts in frames; only the final pieces are turned back into samples.
 */
#include "media/audio/SpeechSpans.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarnwick::SpeechSpans {
namespace {

constexpr int kFramesPerSecond = 50;  // 20 ms frames
constexpr float kSilentLevel = -120.0f;
constexpr float kFloorRise = 10.0f;
constexpr float kLowestThreshold = -52.0f;
constexpr float kHighestThreshold = -35.0f;

struct FrameSpan {
    int64_t start = 0;
    int64_t end = 0;
};

// Each whole frame's level in dB, in float arithmetic.
std::vector<float> levels(std::span<const float> samples, int64_t frameLength)
{
    const int64_t frames = int64_t(samples.size()) / frameLength;
    std::vector<float> result(std::size_t(frames), kSilentLevel);
    for (int64_t frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (const float sample : samples.subspan(std::size_t(frame * frameLength), std::size_t(frameLength)))
            sum += sample * sample;
        const float rms = std::sqrt(sum / float(frameLength));
        // Below this bound, which is −120 dB itself, the frame keeps kSilentLevel, so log10 never
        // sees 0. A NaN fails the test too and counts as silence.
        if (rms > 0.000001f)
            result[std::size_t(frame)] = 20.0f * std::log10(rms);
    }
    return result;
}

// Takes a copy because nth_element reorders it, and needs at least one level. A floor of −60 dB
// gives −50, one of −70 is held at −52 and one of −40 at −35.
float threshold(std::vector<float> levels)
{
    const auto percentile = levels.begin() + std::ptrdiff_t(levels.size() / 10);
    std::nth_element(levels.begin(), percentile, levels.end());
    const float raised = *percentile + kFloorRise;
    if (raised <= kLowestThreshold)
        return kLowestThreshold;
    return std::min(raised, kHighestThreshold);
}

// Runs of loud frames, a run going on across quiet stretches of at most
// `gapFrames`.
std::vector<FrameSpan> rawSpans(const std::vector<float>& levels, float threshold, int64_t gapFrames)
{
    std::vector<FrameSpan> spans;
    std::optional<FrameSpan> open;
    int64_t lastLoud = 0;
    for (int64_t frame = 0; frame < int64_t(levels.size()); ++frame) {
        if (!(levels[std::size_t(frame)] > threshold))
            continue;
        // The distance is counted from loud frame to loud frame: with `gapFrames` 5, frames 10 and
        // 15 share a run, while 10 and 16 do not.
        if (open && frame - lastLoud > gapFrames) {
            spans.push_back({open->start, lastLoud + 1});
            open.reset();
        }
        if (!open)
            open = FrameSpan{frame, frame};
        lastLoud = frame;
    }
    if (open)
        spans.push_back({open->start, lastLoud + 1});
    return spans;
}

} // namespace

std::vector<Span> detect(std::span<const float> samples, int rate, double gap, double pad, double minimum,
                         double maximum)
{
    // Whole-number division: 44100 Hz gives 882 samples. A rate below 50 would give 0, and
    // levels() divides by it.
    const int64_t frameLength = rate / kFramesPerSecond;
    const std::vector<float> frameLevels = levels(samples, frameLength);
    if (frameLevels.empty())
        return {};
    const int64_t frames = int64_t(frameLevels.size());
    const int64_t padFrames = int64_t(pad * kFramesPerSecond);
    std::vector<FrameSpan> joined;
    for (const FrameSpan& raw :
         rawSpans(frameLevels, threshold(frameLevels), int64_t(gap * kFramesPerSecond))) {
        // Judged before padding, so the padding cannot lift a short run over the minimum.
        if (double(raw.end - raw.start) / kFramesPerSecond < minimum)
            continue;
        const FrameSpan padded{std::max<int64_t>(raw.start - padFrames, 0), std::min(raw.end + padFrames, frames)};
        // Runs come in ascending order, so only the last joined span can touch the new one.
        if (!joined.empty() && joined.back().end >= padded.start)
            joined.back().end = std::max(joined.back().end, padded.end);
        else
            joined.push_back(padded);
    }
    // A piece of at least one frame, so that a limit below 20 ms cannot
    // stall the cutting.
    const int64_t longest = std::max<int64_t>(int64_t(maximum * kFramesPerSecond), 1);
    std::vector<Span> pieces;
    for (const FrameSpan& span : joined) {
        // With `longest` 30, a span of frames 0 to 70 is cut into 0–30, 30–60 and 60–70; only the
        // last piece of a span may be shorter.
        for (int64_t start = span.start; start < span.end; start += longest)
            pieces.push_back({start * frameLength, std::min(start + longest, span.end) * frameLength});
    }
    return pieces;
}

} // namespace tarnwick::SpeechSpans
