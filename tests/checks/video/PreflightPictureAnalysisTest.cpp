#include "checks/video/PictureAnalysis.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tarnwick::VideoPreflight {
namespace {

using Runs = QList<Preflight::Run>;

// A frame of one level throughout.
FrameStats flat(double level)
{
    FrameStats stats;
    stats.mean = level;
    stats.blocks.fill(level);
    return stats;
}

// Frames whose level `level(k)` gives, at k / `rate` seconds, closed at the
// time after the last.
PictureAnalysis frames(int count, const std::function<double(int)>& level, double rate = 25)
{
    PictureAnalysis analysis;
    for (int k = 0; k < count; ++k)
        analysis.add(flat(level(k)), k / rate);
    analysis.finish(count / rate);
    return analysis;
}

// A calm picture that changes a little from frame to frame: never still,
// never a jump.
double calm(int k) { return 100 + k % 2; }

Preflight::PictureInfo filled(const PictureAnalysis& analysis)
{
    Preflight::PictureInfo picture;
    analysis.fill(picture);
    return picture;
}

TEST(PreflightPictureAnalysisTest, TheStatisticSamplesAFixedGridWhateverTheSize)
{
    // Only the grid's points are 16; every other byte would show as white.
    const int width = 1920, height = 1080;
    std::vector<uint8_t> plane(std::size_t(width) * height, 255);
    for (int y = 10; y < height; y += 20)
        for (int x = 10; x < width; x += 20)
            plane[std::size_t(y) * width + std::size_t(x)] = 16;
    const FrameStats grid = frameStats(plane.data(), width, height, width);
    EXPECT_EQ(grid, flat(16));

    // Left half under legal black, right half over legal white, rows
    // padded to 2048 bytes.
    const int stride = 2048;
    std::vector<uint8_t> halves(std::size_t(stride) * height, 128);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            halves[std::size_t(y) * stride + std::size_t(x)] = x < width / 2 ? 0 : 255;
    const FrameStats split = frameStats(halves.data(), width, height, stride);
    EXPECT_DOUBLE_EQ(split.crushed, 0.5);
    EXPECT_DOUBLE_EQ(split.clipped, 0.5);
    EXPECT_DOUBLE_EQ(split.mean, 127.5);
    for (int block = 0; block < 64; ++block)
        EXPECT_EQ(split.blocks[std::size_t(block)], block % 8 < 4 ? 0 : 255) << block;

    // A plane smaller than the grid is read whole: 10 × 5, one bright row.
    std::vector<uint8_t> small(50, 20);
    std::fill(small.begin() + 40, small.end(), 236);
    const FrameStats tiny = frameStats(small.data(), 10, 5, 10);
    EXPECT_DOUBLE_EQ(tiny.mean, (40 * 20 + 10 * 236) / 50.0);
    EXPECT_DOUBLE_EQ(tiny.clipped, 0.2);
    EXPECT_EQ(tiny.blocks[6 * 8 + 7], 236) << "row 4 of 5 is in block row 6";
    EXPECT_EQ(tiny.blocks[7 * 8 + 7], 0) << "a block without samples";
    EXPECT_EQ(tiny.blocks[0], 20);

    EXPECT_EQ(frameStats(small.data(), 10, 0, 10), FrameStats{});
}

TEST(PreflightPictureAnalysisTest, OneFrameOpensABlackStretchTheEndCloses)
{
    const struct {
        double level;
        double duration;
        Runs black;
    } cases[] = {
        {16, 0.5, {{0, 0.5}}},
        {16, 0.1, {}},
        {120, 0.5, {}},
    };
    for (const auto& c : cases) {
        PictureAnalysis analysis;
        analysis.add(flat(c.level), 0);
        analysis.finish(c.duration);
        const Preflight::PictureInfo picture = filled(analysis);
        EXPECT_EQ(picture.blackRuns, c.black) << c.level << " " << c.duration;
        EXPECT_EQ(picture.frames, 1);
        EXPECT_EQ(picture.cuts, 0);
        EXPECT_EQ(picture.fpsMeasured, 0);
        EXPECT_TRUE(picture.analysed);
    }
}

TEST(PreflightPictureAnalysisTest, BlackAndWhiteStretchesEndAtTheFirstOtherFrameAndShortOnesGo)
{
    const auto blackUntil = [](int last) { return [last](int k) { return k <= last ? 16.0 : calm(k); }; };
    EXPECT_EQ(filled(frames(50, blackUntil(9))).blackRuns, (Runs{{0, 0.40}}));
    EXPECT_EQ(filled(frames(50, blackUntil(3))).blackRuns, Runs{});
    // A white tail to the end.
    EXPECT_EQ(filled(frames(50, [](int k) { return k >= 40 ? 235.0 : calm(k); })).whiteRuns,
              (Runs{{1.6, 2.0}}));
}

TEST(PreflightPictureAnalysisTest, OneBrightBlockSpoilsABlackFrameOneDarkBlockAWhiteOne)
{
    const struct {
        double mean;
        double oddBlock;
        bool black, white;
    } cases[] = {
        {18, 28, true, false},
        {18, 30, false, false},
        {230, 215, false, true},
        {230, 214, false, false},
    };
    for (const auto& c : cases) {
        FrameStats stats = flat(c.mean);
        stats.blocks[17] = c.oddBlock;
        PictureAnalysis analysis;
        analysis.add(stats, 0);
        analysis.finish(1);
        const Preflight::PictureInfo picture = filled(analysis);
        EXPECT_EQ(picture.blackRuns.size(), c.black ? 1 : 0) << c.mean << " " << c.oddBlock;
        EXPECT_EQ(picture.whiteRuns.size(), c.white ? 1 : 0) << c.mean << " " << c.oddBlock;
    }
}

TEST(PreflightPictureAnalysisTest, ASingleRepeatIsADuplicateUnlessANearlyEqualBlackFrameEndsIt)
{
    // Frame 20 repeats frame 19; frame 21 is a calm frame, or black.
    const struct {
        double repeated;
        double after;
        qint64 duplicates;
    } cases[] = {
        {150, 151, 1},
        {20.3, 20.0, 0},  // black, 0.3 from the repeat
        {20.3, 19.5, 1},  // black, 0.8 from it
    };
    for (const auto& c : cases) {
        const Preflight::PictureInfo picture = filled(frames(40, [&](int k) {
            return k == 19 || k == 20 ? c.repeated : k == 21 ? c.after : calm(k);
        }));
        EXPECT_EQ(picture.duplicateFrames, c.duplicates) << c.repeated << " " << c.after;
        EXPECT_TRUE(picture.freezeRuns.isEmpty());
    }
}

TEST(PreflightPictureAnalysisTest, AHoldOfASecondOrMoreIsAFreeze)
{
    const auto heldFrom50To = [](int last) {
        return [last](int k) { return k >= 50 && k <= last ? 180.0 : calm(k); };
    };
    // Held from t = 2.00 to the change at t = 3.00.
    Preflight::PictureInfo picture = filled(frames(100, heldFrom50To(74)));
    EXPECT_EQ(picture.freezeRuns, (Runs{{2.0, 3.0}}));
    // To the change at 2.96: nothing, and no duplicate either.
    picture = filled(frames(100, heldFrom50To(73)));
    EXPECT_EQ(picture.freezeRuns, Runs{});
    EXPECT_EQ(picture.duplicateFrames, 0);
    // Held to the end of the file: closed at the duration when long enough.
    EXPECT_EQ(filled(frames(100, heldFrom50To(99))).freezeRuns, (Runs{{2.0, 4.0}}));
    EXPECT_EQ(filled(frames(70, heldFrom50To(99))).freezeRuns, Runs{});
}

TEST(PreflightPictureAnalysisTest, AFadeThroughBlackCountsItsJumpsButOnlyTheShotAfterIt)
{
    // Into black by 104 and out again by 104.
    Preflight::PictureInfo picture =
        filled(frames(50, [](int k) { return k == 25 ? 16.0 : k % 2 ? 121.0 : 120.0; }));
    EXPECT_EQ(picture.cuts, 2);
    EXPECT_EQ(picture.cutTimes, QList<double>{26 / 25.0});
    // Out of black by 44: no cut, yet the blocks moved by more than 22.
    picture = filled(frames(50, [](int k) { return k < 25 ? 16.0 : 59.0 + k % 2; }));
    EXPECT_EQ(picture.cuts, 0);
    EXPECT_EQ(picture.cutTimes, QList<double>{1.0});
    // A new shot of the same mean, its blocks rearranged.
    PictureAnalysis rearranged;
    rearranged.add(flat(120), 0);
    FrameStats halves = flat(80);
    std::fill(halves.blocks.begin() + 32, halves.blocks.end(), 160.0);
    halves.mean = 120;
    rearranged.add(halves, 0.04);
    rearranged.finish(0.08);
    EXPECT_EQ(filled(rearranged).cutTimes, QList<double>{0.04});
}

TEST(PreflightPictureAnalysisTest, ShotChangesCloserThanHalfASecondCountOnce)
{
    // 10 frames a second: changes at 1.0, 1.3 and 1.6 s.
    const Preflight::PictureInfo picture =
        filled(frames(30, [](int k) { return k < 10 || (k >= 13 && k < 16) ? 60.0 : 120.0; }, 10));
    EXPECT_EQ(picture.cuts, 3);
    EXPECT_EQ(picture.cutTimes, (QList<double>{1.0, 1.6}));
}

TEST(PreflightPictureAnalysisTest, SevenJumpsWithinASecondFlash)
{
    // 10 frames a second; the picture moves by 40 at every frame of a
    // burst and stays where it got to after it.
    const auto bursts = [](std::vector<std::pair<int, int>> spans) {
        return [spans](int k) {
            int jumps = 0;
            for (const auto& [first, last] : spans)
                jumps += std::clamp(k - first + 1, 0, last - first + 1);
            return calm(k) + 40 * (jumps % 2);
        };
    };
    const struct {
        std::vector<std::pair<int, int>> jumps;  // frames with a jump, first to last
        Runs windows;
    } cases[] = {
        {{{1, 6}}, {}},
        {{{1, 7}}, {{0, 0.7}}},
        {{{1, 8}}, {{0, 0.8}}},
        {{{1, 8}, {30, 36}}, {{0, 0.8}, {2.6, 3.6}}},
        // A second burst within a second of the window's end extends it.
        {{{1, 8}, {12, 18}}, {{0, 1.8}}},
    };
    for (const auto& c : cases) {
        const Preflight::PictureInfo picture = filled(frames(50, bursts(c.jumps), 10));
        ASSERT_EQ(picture.flashRuns.size(), c.windows.size()) << c.jumps.size();
        for (qsizetype w = 0; w < c.windows.size(); ++w) {
            EXPECT_NEAR(picture.flashRuns[w].start, c.windows[w].start, 1e-9) << w;
            EXPECT_NEAR(picture.flashRuns[w].end, c.windows[w].end, 1e-9) << w;
        }
    }
}

TEST(PreflightPictureAnalysisTest, AGapOfMoreThan1Point8IntervalsIsADroppedFrame)
{
    // 25 fps with frame 101 missing: stamps …, 4.00, 4.08, …
    PictureAnalysis missing;
    for (int k = 0; k < 125; ++k)
        if (k != 101)
            missing.add(flat(calm(k)), k / 25.0);
    missing.finish(5);
    EXPECT_EQ(filled(missing).droppedFrameGaps, (Runs{{4.0, 4.08}}));

    // Intervals of 5/16 s, whose 1.8 is exactly 9/16: a gap of that is no
    // drop, one of two intervals is.
    const struct {
        double gap;
        Runs dropped;
    } cases[] = {{9 / 16.0, {}}, {10 / 16.0, {{20 * 5 / 16.0, 20 * 5 / 16.0 + 10 / 16.0}}}};
    for (const auto& c : cases) {
        PictureAnalysis analysis;
        for (int k = 0; k <= 20; ++k)
            analysis.add(flat(calm(k)), k * 5 / 16.0);
        analysis.add(flat(calm(21)), 20 * 5 / 16.0 + c.gap);
        analysis.finish(10);
        EXPECT_EQ(filled(analysis).droppedFrameGaps, c.dropped) << c.gap;
    }
}

TEST(PreflightPictureAnalysisTest, TheFrameRateIsConstantWhileUnderOnePercentOfIntervalsStray)
{
    const double interval = 1001 / 30000.0;
    const struct {
        int doubledEvery;  // 0: none
        bool constant;
    } cases[] = {{0, true}, {200, true}, {50, false}};
    for (const auto& c : cases) {
        PictureAnalysis analysis;
        double time = 0;
        for (int k = 0; k < 400; ++k) {
            analysis.add(flat(calm(k)), time);
            // Jitter within 1 % stays regular.
            const bool doubled = c.doubledEvery && k % c.doubledEvery == c.doubledEvery - 1;
            time += interval * (doubled ? 2 : 1 + (k % 3 - 1) * 0.01);
        }
        analysis.finish(time);
        const PictureAnalysis::FrameRate rate = analysis.frameRate();
        EXPECT_NEAR(rate.fps, 29.97, 0.01) << c.doubledEvery;
        EXPECT_EQ(rate.constant, c.constant) << c.doubledEvery;
    }

    PictureAnalysis two;
    two.add(flat(100), 0);
    two.add(flat(101), 0.04);
    EXPECT_EQ(two.frameRate().fps, 0);
    EXPECT_TRUE(two.frameRate().constant);
    // Stamps that never rise measure nothing and drop nothing.
    PictureAnalysis stuck;
    for (int k = 0; k < 20; ++k)
        stuck.add(flat(calm(k)), 1);
    EXPECT_EQ(stuck.frameRate().fps, 0);
    EXPECT_TRUE(filled(stuck).droppedFrameGaps.isEmpty());
}

TEST(PreflightPictureAnalysisTest, TheRecordGetsTheMeansAsPercentagesAndKeepsItsCancelFlag)
{
    PictureAnalysis analysis;
    FrameStats dark = flat(100);
    dark.crushed = 0.5;
    FrameStats bright = flat(101);
    bright.clipped = 0.25;
    analysis.add(dark, 0);
    analysis.add(bright, 0.04);
    analysis.add(dark, 0.08);
    analysis.finish(0.12);
    Preflight::PictureInfo picture;
    picture.cancelled = true;
    analysis.fill(picture);
    EXPECT_NEAR(picture.crushedBlacksPercent, 100 / 3.0, 1e-9);
    EXPECT_NEAR(picture.clippedWhitesPercent, 25 / 3.0, 1e-9);
    EXPECT_EQ(picture.frames, 3);
    EXPECT_NEAR(picture.fpsMeasured, 25, 1e-9);
    EXPECT_TRUE(picture.constantFrameRate);
    EXPECT_EQ(picture.cutTimes, QList<double>{});
    EXPECT_TRUE(picture.analysed);
    EXPECT_TRUE(picture.cancelled);
}

} // namespace
} // namespace tarnwick::VideoPreflight
