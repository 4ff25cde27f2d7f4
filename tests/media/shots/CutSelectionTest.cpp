#include "media/shots/CutSelection.h"

#include <gtest/gtest.h>

namespace tarnwick::ShotDetect {
namespace {

// An analysis made by hand, so every rule is met exactly whatever a real
// video's measures would be: `frames` frames at `fps`, every change
// `quiet`, nothing looking like a flash, no content prints.
Analysis quiet(int frames, double fps, float quiet)
{
    Analysis made;
    made.fps = fps;
    made.duration = frames / fps;
    for (int i = 0; i < frames; ++i) {
        made.times.push_back(i / fps);
        made.change.push_back(i == 0 ? 0.0f : quiet);
        made.settle.push_back(1.0f);
        made.back.push_back(1.0f);
    }
    return made;
}

// Prints every half second with these distances between them.
void printEveryHalfSecond(Analysis& analysis, std::vector<float> distances)
{
    analysis.printTimes.clear();
    for (size_t k = 0; k <= distances.size(); ++k)
        analysis.printTimes.push_back(0.5 * double(k));
    analysis.printDistance = std::move(distances);
}

using Cuts = std::vector<int>;

TEST(CutSelectionTest, OneOrTwoFramesHaveNoCutsAndNoCutsMakeOneShot)
{
    for (const int frames : {1, 2}) {
        Analysis tiny = quiet(frames, 25, 0.9f);
        tiny.duration = 4;
        EXPECT_EQ(cuts(tiny, 1, kCutMargin), Cuts{}) << frames;
        EXPECT_EQ(shots(tiny, {}), QList<Shot>{(Shot{0, 4})});
    }
}

TEST(CutSelectionTest, AHardChangePassesOnItsOwnAndAFaintOneOnlyAcrossDifferentContent)
{
    struct Case {
        float neighbours;
        float change;
        std::optional<float> across;
        bool cut;
    };
    const Case cases[] = {
        {0.01f, 0.5f, std::nullopt, true},    // 0.5 ≥ 3.5 × 0.01
        {0.02f, 0.15f, 0.7f, true},           // 0.15 ≥ 7 × 0.02 and the sides differ
        {0.02f, 0.15f, std::nullopt, false},  // faint, nothing says the content changed
        {0.02f, 0.15f, 0.5f, false},          // the sides are too alike
        {0.03f, 0.15f, 0.9f, false},          // 0.15 < 7 × 0.03
        {0.01f, 0.5f, 0.2f, false},           // a hard change across alike pictures
        {0.01f, 0.5f, 0.3f, true},            // at least the cross-cut minimum 0.25
        {0.2f, 0.5f, std::nullopt, false},    // busy all along: 0.5 < 3.5 × 0.2
    };
    for (const Case& c : cases) {
        Analysis a = quiet(50, 25, c.neighbours);
        a.change[25] = c.change;
        if (c.across)
            a.cutDistance[25] = *c.across;
        EXPECT_EQ(cuts(a, 0.5, kCutMargin), c.cut ? Cuts{25} : Cuts{})
            << c.neighbours << " " << c.change << " " << c.across.value_or(-1);
    }
}

TEST(CutSelectionTest, AOneFrameFlashAndTheFrameAfterItAreNoCuts)
{
    Analysis a = quiet(50, 25, 0.01f);
    a.change[25] = 0.8f;
    a.change[26] = 0.8f;
    EXPECT_EQ(cuts(a, 0.5, 0.01), (Cuts{25, 26}));
    // The frame after the flash looks like the frame before it.
    a.settle[25] = 0.02f;
    a.back[26] = 0.02f;
    EXPECT_EQ(cuts(a, 0.5, 0.01), Cuts{});
}

TEST(CutSelectionTest, SensitivityIsClampedToZeroToOne)
{
    Analysis faint = quiet(50, 25, 0.01f);
    faint.change[25] = 0.1f;  // passes only where hard is 0.08
    EXPECT_EQ(cuts(faint, 1.7, kCutMargin), Cuts{25});
    EXPECT_EQ(cuts(faint, 1, kCutMargin), Cuts{25});
    EXPECT_EQ(cuts(faint, 0.5, kCutMargin), Cuts{});

    Analysis middling = quiet(50, 25, 0.01f);
    middling.change[25] = 0.25f;  // below the hard 0.3 of the lowest sensitivity
    EXPECT_EQ(cuts(middling, -0.2, kCutMargin), Cuts{});
    EXPECT_EQ(cuts(middling, 0, kCutMargin), Cuts{});
    EXPECT_EQ(cuts(middling, 0.5, kCutMargin), Cuts{25});
}

TEST(CutSelectionTest, OfCutsCloserThanTheMarginTheStrongerStaysAndOnATieTheFirst)
{
    struct Case {
        float first, second;
        Cuts kept;
    };
    for (const Case& c : {Case{0.4f, 0.6f, {13}}, Case{0.6f, 0.4f, {10}}, Case{0.5f, 0.5f, {10}}}) {
        Analysis a = quiet(40, 10, 0.01f);
        a.change[10] = c.first;  // 1.0 s
        a.change[13] = c.second; // 1.3 s
        EXPECT_EQ(cuts(a, 0.5, kCutMargin), c.kept) << c.first << " " << c.second;
    }
    Analysis apart = quiet(40, 10, 0.01f);
    apart.change[10] = 0.5f;
    apart.change[15] = 0.5f;  // 0.5 s later
    EXPECT_EQ(cuts(apart, 0.5, kCutMargin), (Cuts{10, 15}));
}

TEST(CutSelectionTest, CutsWithinTheMarginOfEitherEndAreDropped)
{
    Analysis a = quiet(300, 100, 0.01f);  // three seconds
    for (const int frame : {39, 41, 150, 259, 261})
        a.change[frame] = 0.9f;
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), (Cuts{41, 150, 259}));
}

TEST(CutSelectionTest, ADissolveGivesOneCutAtItsLargestChange)
{
    Analysis a = quiet(75, 25, 0.03f);  // too gentle a change for any frame alone
    a.change[38] = 0.05f;               // 1.52 s, inside the run of prints
    a.change[60] = 0.07f;               // 2.4 s, outside it
    printEveryHalfSecond(a, {0.2f, 0.2f, 0.9f, 0.9f, 0.2f});
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{38});
    // A cut already found near the run stands for it.
    a.change[30] = 0.5f;  // 1.2 s
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{30});
    // Below the run level nothing builds up.
    printEveryHalfSecond(a, {0.2f, 0.2f, 0.45f, 0.45f, 0.2f});
    a.change[30] = 0.03f;
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{});
}

TEST(CutSelectionTest, AMiddlingChangeInsideUnchangedContentIsDroppedOnlyWhenPrintsTellSo)
{
    Analysis a = quiet(75, 25, 0.01f);
    a.change[40] = 0.3f;  // 1.6 s: in the print interval from 1.5 to 2.0
    printEveryHalfSecond(a, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f});
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{});
    printEveryHalfSecond(a, {0.2f, 0.2f, 0.2f, 0.7f, 0.2f});
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{40});
    // No positive print distance, or too few prints: nothing is known.
    printEveryHalfSecond(a, {0, 0, 0, 0, 0});
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{40});
    printEveryHalfSecond(a, {});
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{40});
    // A strong change needs no prints.
    a.change[40] = 0.5f;
    printEveryHalfSecond(a, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f});
    EXPECT_EQ(cuts(a, 0.5, kCutMargin), Cuts{40});
}

TEST(CutSelectionTest, ShotsFollowTheCutsInTimeOrderWhateverOrderTheyCome)
{
    const Analysis a = quiet(50, 10, 0.01f);
    const QList<Shot> expected{{0, 1.0}, {1.0, 3.0}, {3.0, 5.0}};
    EXPECT_EQ(shots(a, {30, 10}), expected);
    EXPECT_EQ(shots(a, {10, 30}), expected);
}

} // namespace
} // namespace tarnwick::ShotDetect
