/*
 * Samples two videos at even times and joins the differing samples into time ranges.
 * compareVideos() reads both durations and supplies a callback that decodes and compares one pair
 * of frames; compareSamples() holds the timing and joining and knows nothing of files.
 */
#include "search/visual/VisualDiffVideos.h"

#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"
#include "search/visual/VisualDiff.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::VisualDiff {

// 90 seconds give a step of 1 and 90 samples; 600 seconds give a step of 2 and 300 samples.
double sampleStep(double shorter)
{
    return std::max(1.0, shorter / kMostSamples);
}

std::optional<VideoDiff> compareSamples(double duration, double otherDuration, const SampleShare& share,
                                        const Progress& progress)
{
    const double shorter = std::min(duration, otherDuration);
    if (!std::isfinite(duration) || !std::isfinite(otherDuration) || !(shorter > 0))
        return std::nullopt;
    const double step = sampleStep(shorter);
    VideoDiff diff{{}, duration, otherDuration};
    // Times are counted from the sample's number, so long videos gather no
    // rounding drift and the loop ends after at most about 300 turns.
    for (qint64 sample = 0;; ++sample) {
        const double time = double(sample) * step;
        if (!(time < shorter))
            break;
        progress(time / shorter);
        const std::optional<double> changed = share(time);
        // A frame that could not be had counts as unchanged, so one bad spot does not end the
        // comparison.
        if (!changed || !(*changed > kFrameShare))
            continue;
        // Bridges a single quiet sample. With step 2, a change at 4 gives 4–6; the next change at
        // 8 is 2 past that end, within 3, and extends it to 10, whereas one at 10 is 4 past it and
        // starts a new range.
        if (!diff.ranges.isEmpty() && time - diff.ranges.last().end <= 1.5 * step)
            diff.ranges.last().end = time + step;
        else
            diff.ranges.append({time, time + step});
    }
    // Lengths of 60 and 65 add 60–65 as a range of its own; 60 and 60.4 add nothing.
    if (std::abs(duration - otherDuration) > kLengthSlack)
        diff.ranges.append({shorter, std::max(duration, otherDuration)});
    progress(1);
    return diff;
}

std::optional<VideoDiff> compareVideos(const QUrl& first, const QUrl& second, const Progress& progress)
{
    const QByteArray path = nativePath(first), otherPath = nativePath(second);
    const std::optional<VideoFrames::Facts> facts = VideoFrames::facts(path);
    // The second file is not opened once the first has failed.
    const std::optional<VideoFrames::Facts> otherFacts = facts ? VideoFrames::facts(otherPath) : std::nullopt;
    if (!facts || !otherFacts)
        return std::nullopt;
    const SampleShare share = [&](double seconds) -> std::optional<double> {
        const QImage frame = VideoFrames::frameAt(path, seconds, kFrameTolerance, kFrameEdge);
        if (frame.isNull())
            return std::nullopt;
        const QImage other = VideoFrames::frameAt(otherPath, seconds, kFrameTolerance, kFrameEdge);
        if (other.isNull())
            return std::nullopt;
        return compareImages(frame, other, kFrameSide, false).result.changedShare;
    };
    return compareSamples(facts->duration, otherFacts->duration, share, progress);
}

} // namespace tarnwick::VisualDiff
