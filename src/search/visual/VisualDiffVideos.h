#pragma once

#include "media/compare/VisualDiffTimeRange.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

// Two videos compared by frames sampled at even times into the stretches
// where they differ, on top of the picture comparison (VisualDiff.h).
// Blocking (every sample decodes two frames): worker threads; the progress
// callback is called on the calling thread, once per sample and with 1 at
// the end. Nothing kept, nothing thrown.
namespace tarnwick::VisualDiff {

struct VideoDiff {
    QList<TimeRange> ranges;  // in time order
    double duration = 0;      // seconds, of the first and of the second video
    double otherDuration = 0;

    bool operator==(const VideoDiff&) const = default;
};

// At most this many samples, never more than one a second; frames are
// taken within kFrameTolerance seconds of their time, at most kFrameEdge
// pixels on a side, and compared on a grid of kFrameSide pixels; a sample
// differs from a changed share above kFrameShare. Lengths that differ by
// more than kLengthSlack seconds add the longer video's tail.
inline constexpr double kMostSamples = 300;
inline constexpr double kFrameTolerance = 0.2;
inline constexpr int kFrameEdge = 320;
inline constexpr int kFrameSide = 160;
inline constexpr double kFrameShare = 0.02;
inline constexpr double kLengthSlack = 0.5;

using Progress = std::function<void(double fraction)>;
// The changed share of the two frames at `seconds`; none when either
// frame cannot be had.
using SampleShare = std::function<std::optional<double>(double seconds)>;

// The seconds between samples over `shorter` seconds: max(1, shorter ÷ 300).
double sampleStep(double shorter);

// The sampling over two durations with the frame comparison given: a
// changed sample starts a stretch of one step, or lengthens the last one
// when it began at most 1.5 steps after that one's end. None, without a
// call of either callback, when the shorter duration is not a positive
// finite number (a broken container's NaN would otherwise give NaN steps).
std::optional<VideoDiff> compareSamples(double duration, double otherDuration, const SampleShare& share,
                                        const Progress& progress);

// The two video files compared; none when either is no readable video
// with a known duration.
std::optional<VideoDiff> compareVideos(const QUrl& first, const QUrl& second, const Progress& progress);

} // namespace tarnwick::VisualDiff
