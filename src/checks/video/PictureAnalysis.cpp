/*
 * Reduces each luma plane to a mean, an 8 × 8 grid of block means and two shares, then folds these
 * frame by frame into lists of runs and counters. frameStats() keeps no state; its result goes to
 * add() with a time, and add() compares it with the previous frame through three helpers for
 * holds, jumps and time gaps. Stretches still open after the last frame are closed only by
 * finish(), which also drops the short ones, so fill() belongs after it. The frame rate is worked
 * out from the stored times when asked for.
 */
#include "checks/video/PictureAnalysis.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::VideoPreflight {
namespace {

constexpr int kColumns = 96;
constexpr int kRows = 54;
constexpr int kGrid = 8;
constexpr int kCrushed = 15;   // at or below: under legal black
constexpr int kClipped = 236;  // at or above: over legal white

constexpr double kBlackMean = 20;
constexpr double kBlackBlock = 28;  // no block of a black frame is brighter
constexpr double kWhiteMean = 228;
constexpr double kWhiteBlock = 215; // no block of a white frame is darker
constexpr double kStill = 0.6;      // mean block difference below which two frames are one picture
constexpr double kFreezeSeconds = 1.0;
constexpr double kCutJump = 45;
constexpr double kShotChange = 22;  // mean block difference of a new shot
constexpr double kShotsApart = 0.5;
constexpr double kFlashJump = 30;
constexpr double kFlashWindow = 1.0;
constexpr std::size_t kFlashJumps = 7;  // within one window: more than three flashes a second
constexpr qint64 kMedianFrames = 11;
constexpr double kDroppedIntervals = 1.8;
constexpr double kShortestRun = 0.2;
constexpr double kIrregular = 0.02;
constexpr double kIrregularShare = 0.01;

// Takes a copy because nth_element reorders it. The list must not be empty, as the middle element
// is read unchecked; an even count gives the upper of the two middle values, so 1, 2, 3, 4 gives
// 3.
double median(std::vector<double> values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void keepLong(QList<Preflight::Run>& runs)
{
    runs.removeIf([](const Preflight::Run& run) { return run.end - run.start < kShortestRun; });
}

// Does nothing when no stretch is open, so callers may call it on every frame that doesn't match.
// Length isn't checked here; keepLong() does that at the end.
void closeAt(std::optional<double>& start, double end, QList<Preflight::Run>& runs)
{
    if (start)
        runs.append({*start, end});
    start.reset();
}

} // namespace

FrameStats frameStats(const uint8_t* luma, int width, int height, std::ptrdiff_t bytesPerRow)
{
    FrameStats stats;
    // A missing or empty plane yields the all-zero statistic, which add() would take for a black
    // frame.
    if (!luma || width <= 0 || height <= 0)
        return stats;
    // The lower bound of 1 keeps the loops advancing when a side is smaller than the grid.
    // Division rounds down, so more points than the grid's can be taken: a width of 150 gives step
    // 1 and 150 columns.
    const int columnStep = width >= kColumns ? width / kColumns : 1;
    const int rowStep = height >= kRows ? height / kRows : 1;
    const int firstRow = height >= kRows ? height / (2 * kRows) : 0;
    std::array<qint64, 64> sums{};
    std::array<qint64, 64> counts{};
    qint64 sum = 0, samples = 0, crushed = 0, clipped = 0;
    for (int y = firstRow; y < height; y += rowStep) {
        const uint8_t* row = luma + std::ptrdiff_t(y) * bytesPerRow;
        const int blockRow = std::min(int(int64_t(kGrid) * y / height), kGrid - 1) * kGrid;
        for (int x = columnStep / 2; x < width; x += columnStep) {
            const int value = row[x];
            const int block = blockRow + std::min(int(int64_t(kGrid) * x / width), kGrid - 1);
            sums[std::size_t(block)] += value;
            ++counts[std::size_t(block)];
            if (value <= kCrushed)
                ++crushed;
            else if (value >= kClipped)
                ++clipped;
            sum += value;
            ++samples;
        }
    }
    for (std::size_t block = 0; block < stats.blocks.size(); ++block)
        stats.blocks[block] = counts[block] > 0 ? double(sums[block]) / double(counts[block]) : 0;
    const double taken = double(std::max<qint64>(samples, 1));
    stats.mean = samples > 0 ? double(sum) / taken : 0;
    stats.crushed = double(crushed) / taken;
    stats.clipped = double(clipped) / taken;
    return stats;
}

void PictureAnalysis::add(const FrameStats& stats, double time)
{
    ++frames_;
    times_.push_back(time);
    // Running mean, updated without keeping old shares; frames_ must already include this frame.
    // Shares of 0.2 and then 0.4 give 0.2, then 0.2 + 0.2 / 2 = 0.3.
    crushedMean_ += (stats.crushed - crushedMean_) / double(frames_);
    clippedMean_ += (stats.clipped - clippedMean_) / double(frames_);

    const auto [darkest, brightest] = std::minmax_element(stats.blocks.begin(), stats.blocks.end());
    // The block limit catches small bright areas the mean hides: one block at 40 among 63 at 16
    // has a mean near 16.4, yet the frame isn't black.
    const bool black = stats.mean <= kBlackMean && *brightest <= kBlackBlock;
    const bool white = stats.mean >= kWhiteMean && *darkest >= kWhiteBlock;
    if (black && !blackStart_)
        blackStart_ = time;
    else if (!black)
        closeAt(blackStart_, time, blackRuns_);
    if (white && !whiteStart_)
        whiteStart_ = time;
    else if (!white)
        closeAt(whiteStart_, time, whiteRuns_);

    // The helpers read lastTime_ as the previous frame's time, so it and previous_ are replaced
    // only after they have run. The first frame has nothing to be compared with.
    if (previous_) {
        double difference = 0;
        for (std::size_t block = 0; block < stats.blocks.size(); ++block)
            difference += std::abs(previous_->blocks[block] - stats.blocks[block]);
        difference /= double(stats.blocks.size());
        const double jump = std::abs(stats.mean - previous_->mean);
        // Black and white frames never count as still, so a long black stretch isn't reported as a
        // freeze as well.
        addStill(time, difference, !black && !white && difference < kStill);
        addJump(time, jump, difference, black);
        addTimeStep(time);
    }
    previous_ = stats;
    lastTime_ = time;
}

void PictureAnalysis::addStill(double time, double difference, bool still)
{
    if (still) {
        if (!freezeStart_) {
            // The hold starts with the first of the two equal frames.
            freezeStart_ = lastTime_;
            freezeFrames_ = 1;
        } else {
            ++freezeFrames_;
        }
        return;
    }
    if (!freezeStart_)
        return;
    // The hold lasts until the first differing frame. At 25 frames a second, equal frames at 0.00
    // and 0.04 followed by another picture at 0.08 leave freezeFrames_ at 1 and count as one
    // duplicate; three equal frames count as neither duplicate nor freeze. The difference test
    // leaves out holds ended only by the frame being black or white.
    if (time - *freezeStart_ >= kFreezeSeconds)
        freezeRuns_.append({*freezeStart_, time});
    else if (difference >= kStill && freezeFrames_ == 1)
        ++duplicateFrames_;
    freezeStart_.reset();
}

void PictureAnalysis::addJump(double time, double jump, double difference, bool black)
{
    if (jump >= kCutJump)
        ++cuts_;
    // The block difference finds a new shot whose overall brightness matches the old one. A change
    // to black still adds to cuts_ when the jump is large enough, but gets no cut time.
    const bool shotChange = !black && (jump >= kCutJump || difference >= kShotChange);
    if (shotChange && time - (cutTimes_.isEmpty() ? -1.0 : cutTimes_.last()) > kShotsApart)
        cutTimes_.append(time);
    if (jump < kFlashJump)
        return;
    flashTimes_.push_back(time);
    // Only jumps from the last second stay, so the list's size is the count within the window
    // ending at this frame.
    std::erase_if(flashTimes_, [&](double earlier) { return earlier < time - kFlashWindow; });
    if (flashTimes_.size() < kFlashJumps)
        return;
    // A new passage starts one second before the jump that completes the count, not at its first
    // jump: seven jumps from 5.0 to 5.6 give 4.6 to 5.6. Later jumps that still meet the count
    // stretch it.
    if (!flashWindows_.isEmpty() && time - flashWindows_.last().end <= kFlashWindow)
        flashWindows_.last().end = time;
    else
        flashWindows_.append({std::max(time - kFlashWindow, 0.0), time});
}

void PictureAnalysis::addTimeStep(double time)
{
    // The median is taken once, normally from the first ten intervals, and then kept; gaps before
    // that frame aren't reported. Without a positive interval it is tried again at the next frame.
    if (frames_ >= kMedianFrames && !medianDelta_) {
        std::vector<double> intervals = positiveIntervals();
        if (!intervals.empty())
            medianDelta_ = median(std::move(intervals));
    }
    // With a median of 0.04 the limit is 0.072, so a single missing frame, a step of 0.08, is a
    // gap.
    if (medianDelta_ && *medianDelta_ > 0 && time - lastTime_ > kDroppedIntervals * *medianDelta_)
        droppedGaps_.append({lastTime_, time});
}

void PictureAnalysis::finish(double end)
{
    closeAt(blackStart_, end, blackRuns_);
    closeAt(whiteStart_, end, whiteRuns_);
    // Unlike in addStill(), a short hold still open here isn't counted as a duplicate.
    if (freezeStart_ && end - *freezeStart_ >= kFreezeSeconds)
        freezeRuns_.append({*freezeStart_, end});
    freezeStart_.reset();
    // Must follow the closing above, so that a stretch reaching the end is measured too.
    keepLong(blackRuns_);
    keepLong(whiteRuns_);
}

std::vector<double> PictureAnalysis::positiveIntervals() const
{
    std::vector<double> intervals;
    for (std::size_t k = 1; k < times_.size(); ++k) {
        // Repeated or backward times are skipped, which keeps the median above 0 for the division
        // in frameRate().
        if (const double interval = times_[k] - times_[k - 1]; interval > 0)
            intervals.push_back(interval);
    }
    return intervals;
}

PictureAnalysis::FrameRate PictureAnalysis::frameRate() const
{
    if (times_.size() < 3)
        return {};
    const std::vector<double> intervals = positiveIntervals();
    if (intervals.empty())
        return {};
    const double middle = median(intervals);
    const auto irregular = std::count_if(intervals.begin(), intervals.end(), [&](double interval) {
        return std::abs(interval - middle) > kIrregular * middle;
    });
    // The limit is strict: one irregular interval in 100 already makes the rate variable, one in
    // 200 doesn't.
    return {1 / middle, double(irregular) / double(intervals.size()) < kIrregularShare};
}

void PictureAnalysis::fill(Preflight::PictureInfo& picture) const
{
    const FrameRate rate = frameRate();
    picture.frames = frames_;
    picture.fpsMeasured = rate.fps;
    picture.constantFrameRate = rate.constant;
    picture.blackRuns = blackRuns_;
    picture.whiteRuns = whiteRuns_;
    picture.freezeRuns = freezeRuns_;
    picture.flashRuns = flashWindows_;
    picture.duplicateFrames = duplicateFrames_;
    picture.droppedFrameGaps = droppedGaps_;
    picture.cuts = cuts_;
    picture.cutTimes = cutTimes_;
    picture.crushedBlacksPercent = crushedMean_ * 100;
    picture.clippedWhitesPercent = clippedMean_ * 100;
    picture.analysed = true;
}

} // namespace tarnwick::VideoPreflight
