#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <QList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The frame-by-frame part of the video measurement: each decoded frame's
// 8-bit luma plane (limited range as stored: black 16, white 235) reduced
// to a small statistic, folded into a running state that finds black and
// white stretches, frozen pictures, single repeated frames, hard jumps and
// shot changes, flashing passages, gaps in the time stamps, the share of
// picture below 16 and above 235 and the measured frame rate. Pure; one
// state per file, on one thread.
namespace tarnwick::VideoPreflight {

struct FrameStats {
    double mean = 0;  // of every sample, 0 without one
    // Row-major over an 8 × 8 grid of the picture; 0 for a block without
    // samples.
    std::array<double, 64> blocks{};
    double crushed = 0;  // share of samples at 15 or below
    double clipped = 0;  // share of samples at 236 or above

    friend bool operator==(const FrameStats&, const FrameStats&) = default;
};

// The statistic of a plane of `width` × `height` bytes, rows `bytesPerRow`
// apart, sampled on a grid of about 96 × 54 points whatever its size (a
// 1920 × 1080 plane at columns 10, 30 … 1910 and rows 10, 30 … 1070); it
// reads only those points.
FrameStats frameStats(const uint8_t* luma, int width, int height, std::ptrdiff_t bytesPerRow);

class PictureAnalysis {
public:
    // One frame's statistic at its presentation time, frames in decoding
    // order.
    void add(const FrameStats& stats, double time);
    // Closes the open stretches at `end`, the file's duration, and drops
    // black and white stretches shorter than 0.2 s. Once, after the last
    // frame.
    void finish(double end);
    // The differences of consecutive frame times above 0, in order.
    std::vector<double> positiveIntervals() const;

    struct FrameRate {
        double fps = 0;       // 0 with fewer than three frames or no interval above 0
        bool constant = true; // fewer than 1 % of intervals more than 2 % off the median
    };
    FrameRate frameRate() const;

    // The findings into `picture`, `analysed` set; its `cancelled` stays.
    void fill(Preflight::PictureInfo& picture) const;

    qint64 frames() const { return frames_; }

private:
    void addStill(double time, double difference, bool still);
    void addJump(double time, double jump, double difference, bool black);
    void addTimeStep(double time);

    QList<Preflight::Run> blackRuns_;
    QList<Preflight::Run> whiteRuns_;
    QList<Preflight::Run> freezeRuns_;
    QList<Preflight::Run> flashWindows_;
    QList<Preflight::Run> droppedGaps_;
    qint64 duplicateFrames_ = 0;
    qint64 cuts_ = 0;
    QList<double> cutTimes_;
    double crushedMean_ = 0;
    double clippedMean_ = 0;
    qint64 frames_ = 0;
    std::vector<double> times_;
    std::optional<FrameStats> previous_;
    std::optional<double> blackStart_;
    std::optional<double> whiteStart_;
    std::optional<double> freezeStart_;
    qint64 freezeFrames_ = 0;
    double lastTime_ = 0;
    std::vector<double> flashTimes_;
    std::optional<double> medianDelta_;
};

} // namespace tarnwick::VideoPreflight
