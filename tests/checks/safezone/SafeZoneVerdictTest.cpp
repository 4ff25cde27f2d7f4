/*
 * Checks how measured frames become a verdict: a level, a sentence and the index of the frame to
 * picture. The frames are put together by hand from boxes in fractions of the picture, so no
 * recognition is involved. `badRuns` groups flagged frames into stretches of time; `titlesVerdict`
 * and `logoVerdict` word those stretches with the edges crossed. The last argument chooses between
 * the wording with times and frame counts for a video and the bare one for a still.
 */
#include "checks/safezone/SafeZoneVerdict.h"

#include "checks/safezone/SafeZoneCases.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SafeZoneCheck;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

// 10 % left of title safe.
const QRectF kGrazingLeft(0.05 - 0.03, 0.4, 0.3, 0.1);
// 10 % past the top and the right of title safe, 19 % outside: touching
// both, further out than the others.
const QRectF kTopRight(0.95 - 0.27, 0.05 - 0.01, 0.3, 0.1);

} // namespace

TEST(SafeZoneVerdictTest, RunsAreTheStretchesOfFlaggedFrames)
{
    // A run is given by the times of its first and last flagged frame, and a lone frame is a run
    // whose ends are equal. Unflagged frames at 3 and 5 part the two runs here.
    EXPECT_EQ(badRuns({1, 2, 3, 5, 7}, {true, true, false, false, true}),
              (QList<std::pair<double, double>>{{1, 2}, {7, 7}}));
    EXPECT_TRUE(badRuns({1, 2}, {false, false}).isEmpty());
    EXPECT_TRUE(badRuns({}, {}).isEmpty());
    // Only as far as both lists reach.
    EXPECT_EQ(badRuns({1, 2, 3}, {true, true}), (QList<std::pair<double, double>>{{1, 2}}));
    EXPECT_EQ(badRuns({1, 2}, {false, true, true}), (QList<std::pair<double, double>>{{2, 2}}));
}

TEST(SafeZoneVerdictTest, ATimedVerdictNamesEachRunWithTheEdgesCrossedInIt)
{
    // Uneven spacing does not break a run, but a frame without titles does, as at 8 s. The inside
    // box at 4 s adds no edge to its run.
    const QList<Frame> frames{
        frameAt(1, {kInside}),        frameAt(3, {kTouching}), frameAt(4, {kOut, kInside}),
        frameAt(5, {kTouching}), frameAt(8, {}),               frameAt(12, {kTouching, kGrazingLeft}),
    };
    const Verdict verdict = titlesVerdict(frames, platformZone(), u"titles"_s, true);
    EXPECT_EQ(verdict.level, Level::out);
    // Edges are gathered over the whole run, and the subject and verb are said once, for the first
    // run.
    EXPECT_EQ(verdict.value, u"00:03–00:05: titles enter the bottom zone; 00:12: the bottom and left zones"_s);
    // This is an index into the list, not a time: entry 2 is the frame at 4 s, the one with a box
    // that is out.
    EXPECT_EQ(verdict.worstFrame, 2);
}

TEST(SafeZoneVerdictTest, FourRunsAreNamedAndTheRestCounted)
{
    QList<Frame> frames;
    // An inside frame after each touching one keeps the six runs apart.
    for (int run = 0; run < 6; ++run) {
        frames.append(frameAt(10 * run, {kTouching}));
        frames.append(frameAt(10 * run + 5, {kInside}));
    }
    const Verdict verdict = titlesVerdict(frames, platformZone(), u"titles"_s, true);
    EXPECT_EQ(verdict.value, u"00:00: titles enter the bottom zone; 00:10: the bottom zone; 00:20: the bottom zone; "
                             u"00:30: the bottom zone; +2 more"_s);
    // Eight frames hold exactly four runs, the most that are named, so no count of further ones
    // may appear.
    frames.resize(8);
    EXPECT_FALSE(titlesVerdict(frames, platformZone(), u"titles"_s, true).value.contains(u"more"_s));
}

TEST(SafeZoneVerdictTest, TheWorstFrameIsTheGravestThenTheFurthestOutThenTheEarliest)
{
    struct Case {
        const char* what;
        QList<Frame> frames;
        qsizetype worst;
    };
    // The level decides first, then the share of a box lying outside, then the earlier place.
    // `kTopRight` has 90 % of its width and 90 % of its height inside, so 81 % of its area, and 19
    // % outside. The box of zero width has no area to take a share of and must not win by it.
    const Case cases[] = {
        {"two alike: the earlier", {frameAt(0, {kInside}), frameAt(1, {kTouching}), frameAt(2, {kTouching})}, 1},
        {"a later one further out", {frameAt(0, {kTouching}), frameAt(1, {kTopRight})}, 1},
        {"a later one less far out", {frameAt(0, {kTopRight}), frameAt(1, {kTouching})}, 0},
        {"a later out beats a touch", {frameAt(0, {kTopRight}), frameAt(1, {kOut})}, 1},
        {"a box without area does not count as further out",
         {frameAt(0, {kTouching}), frameAt(1, {kTouching, QRectF(0, 0.99, 0, 0.5)})}, 0},
    };
    for (const Case& c : cases) {
        const Verdict verdict = titlesVerdict(c.frames, platformZone(), u"titles"_s, true);
        EXPECT_EQ(verdict.worstFrame, c.worst) << c.what;
    }
}

TEST(SafeZoneVerdictTest, AnOutFrameBeatsATouchingFrameThatLiesFurtherOutside)
{
    // With action safe 0.015 below title safe: 12 % of a short box below
    // title safe leaves only 4.5 % below action safe (touch), while 7 % of
    // a tall one leaves 5.1 % there (out).
    const QRectF shortTouching(0.3, 0.95 - 0.2 * 0.88, 0.3, 0.2);
    // Title safe ends at 0.95 and action safe at 0.965. The short box reaches 0.974, so 0.024 and
    // 0.009 of its 0.2 lie beyond them; the tall one reaches 1.006, so 0.056 and 0.041 of its 0.8.
    // The level follows the second share, which is why the smaller overshoot of title safe is the
    // graver one.
    const QRectF tallOut(0.3, 0.95 - 0.8 * 0.93, 0.3, 0.8);
    const Verdict verdict =
        titlesVerdict({frameAt(0, {shortTouching}), frameAt(1, {tallOut})}, broadcastZone(), u"titles"_s, true);
    EXPECT_EQ(verdict.level, Level::out);
    EXPECT_EQ(verdict.worstFrame, 1);
    EXPECT_EQ(titlesVerdict({frameAt(0, {shortTouching})}, broadcastZone(), u"titles"_s, true).level, Level::touch);
}

TEST(SafeZoneVerdictTest, WhenAllIsWellTheFrameWithTheMostBoxesIsShown)
{
    QList<Frame> frames;
    // Frames 1 and 2 both hold two boxes, so the earlier is chosen.
    for (int index = 0; index < 7; ++index)
        frames.append(frameAt(index, index == 1 || index == 2 ? QList<QRectF>{kInside, kInside} : QList<QRectF>{kInside}));
    const Verdict verdict = titlesVerdict(frames, platformZone(), u"titles"_s, true);
    EXPECT_EQ(verdict, (Verdict{Level::ok, u"titles inside the zone on all 7 frames where they appear"_s, 1}));
    EXPECT_EQ(titlesVerdict(frames, platformZone(), u"titles"_s, false).value, u"titles inside the zone"_s);

    // Frames without titles are not counted, and with none at all the first
    // frame stands.
    QList<Frame> sparse{frameAt(0, {}), frameAt(1, {kInside}), frameAt(2, {})};
    EXPECT_EQ(titlesVerdict(sparse, platformZone(), u"titles"_s, true),
              (Verdict{Level::ok, u"titles inside the zone on all 1 frame where they appear"_s, 1}));
    QList<Frame> empty{frameAt(0, {}), frameAt(1, {})};
    // With no titles anywhere the count is of the frames looked at, not of those with titles.
    EXPECT_EQ(titlesVerdict(empty, platformZone(), u"titles"_s, true),
              (Verdict{Level::ok, u"no titles found on 2 frames"_s, 0}));
    EXPECT_EQ(titlesVerdict(empty, platformZone(), u"titles"_s, false).value, u"no titles found"_s);
}

TEST(SafeZoneVerdictTest, NoFramesGiveAnOkVerdictWithoutAWorstFrame)
{
    // The worst frame is empty here, not 0: there is no entry 0 to picture.
    EXPECT_EQ(titlesVerdict({}, platformZone(), u"titles"_s, true),
              (Verdict{Level::ok, u"no titles found on 0 frames"_s, std::nullopt}));
    EXPECT_EQ(logoVerdict({}, platformZone(), u"logo"_s, false),
              (Verdict{Level::ok, u"no logo found"_s, std::nullopt}));
}

TEST(SafeZoneVerdictTest, AStillSaysOnlyWhereItsBoxesCross)
{
    EXPECT_EQ(titlesVerdict({frameAt(0, {kOut})}, platformZone(), u"titles"_s, false),
              (Verdict{Level::out, u"titles enter the bottom zone"_s, 0}));
    // Zero-area boxes add no edges; boxes that are ok add none either.
    EXPECT_EQ(titlesVerdict({frameAt(0, {QRectF(0, 0, 0, 0.5), kInside, kGrazingLeft})}, platformZone(), u"titles"_s,
                            false)
                  .value,
              u"titles enter the left zone"_s);
}

TEST(SafeZoneVerdictTest, TheLogoVerdictJudgesTheLogoBoxesInItsOwnWords)
{
    const QList<Frame> frames{frameAt(0, {kOut}, kInside), frameAt(2, {}), frameAt(4, {kInside}, kTopRight)};
    // Only the logo boxes count: the title that is out at 0 s neither raises the level nor adds
    // its edge. Frames without a logo keep their place in the index but are left out of the count.
    EXPECT_EQ(logoVerdict(frames, platformZone(), u"logo"_s, false),
              (Verdict{Level::touch, u"the logo enters the top and right zones"_s, 2}));
    EXPECT_EQ(logoVerdict(frames, platformZone(), u"logo"_s, true).value, u"00:04: the logo enters the top and right zones"_s);
    EXPECT_EQ(logoVerdict(frames.mid(0, 2), platformZone(), u"logo"_s, true),
              (Verdict{Level::ok, u"logo inside the zone on all 1 frame where it appears"_s, 0}));
}

TEST(SafeZoneVerdictTest, FramesAreEqualWhenAllTheirMeasurementsAre)
{
    const Frame frame{1.5, {kInside, kOut}, kTopRight, {TitleLook{0.1, 0.8, true, 1, 1, 1}}};
    Frame other = frame;
    EXPECT_EQ(frame, other);
    // The same boxes in another order make a different frame, since looks are matched to titles by
    // position.
    other.titles = {kOut, kInside};
    EXPECT_NE(frame, other);
    other = frame;
    other.logo.reset();
    EXPECT_NE(frame, other);
    other = frame;
    other.looks.first().plate = false;
    EXPECT_NE(frame, other);
}
