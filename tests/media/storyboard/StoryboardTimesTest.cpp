/*
 * Checks the arithmetic behind a storyboard without any video. `frameTimes` turns shots, a
 * requested count and a duration into moments, `pickEvenly` thins a list that is too long, and
 * `timecode` and `stillName` write a moment as text for labels and file names.
 */
#include "media/storyboard/StoryboardTimes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick::Storyboard {
namespace {

using Shots = QList<ShotDetector::Shot>;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// The expected values are rounded to two decimals, so 35 / 6 may be written as 5.83. Pointwise
// hands over pairs and also requires equal lengths.
MATCHER(Near, "") { return std::abs(std::get<0>(arg) - std::get<1>(arg)) < 0.01; }

TEST(StoryboardTimesTest, AutomaticModeTakesEveryShotAndOnePerTenSecondsOfLongOnes)
{
    EXPECT_THAT(frameTimes(Shots{{0, 4}, {4, 8}, {8, 12}}, 0, 12), Pointwise(Near(), {2.0, 6.0, 10.0}));
    // 35 seconds give three stills, each in the middle of a third. The 20-second shot below still
    // gets only one, and its count of -3 is treated like 0.
    EXPECT_THAT(frameTimes(Shots{{0, 35}}, 0, 35), Pointwise(Near(), {5.83, 17.5, 29.17}));
    EXPECT_THAT(frameTimes(Shots{{0, 20}}, -3, 20), Pointwise(Near(), {10.0}));

    Shots many;
    for (int second = 0; second < 400; ++second)
        many.append({double(second), second + 1.0});
    const QList<double> kept = frameTimes(many, 0, 400);
    // The automatic number is capped at 150, and thinning keeps the middles of the first and last
    // shots.
    ASSERT_EQ(kept.size(), 150);
    EXPECT_DOUBLE_EQ(kept.front(), 0.5);
    EXPECT_DOUBLE_EQ(kept.back(), 399.5);
}

// Every shot first gets one still, which leaves three of the five to hand out. The shots end up
// with two and three, each in the middle of an equal part: 2.5 and 7.5, then 15, 25 and 35.
TEST(StoryboardTimesTest, ACountGoesToTheShotsWithTheMostTimePerStill)
{
    // 30/1 and 30/2 beat 10/1; on the tie 30/3 = 10/1 the earlier shot wins.
    EXPECT_THAT(frameTimes(Shots{{0, 10}, {10, 40}}, 5, 40), Pointwise(Near(), {2.5, 7.5, 15.0, 25.0, 35.0}));
    // Fewer than the shots: their middles, picked evenly from the first.
    EXPECT_THAT(frameTimes(Shots{{0, 4}, {4, 8}, {8, 12}}, 1, 12), Pointwise(Near(), {2.0}));
    EXPECT_THAT(frameTimes(Shots{{0, 4}, {4, 8}, {8, 12}}, 2, 12), Pointwise(Near(), {2.0, 10.0}));
}

TEST(StoryboardTimesTest, WithoutShotsTheMomentsAreSpreadOverTheDuration)
{
    EXPECT_THAT(frameTimes(std::nullopt, 4, 100), Pointwise(Near(), {12.5, 37.5, 62.5, 87.5}));
    // An empty shot list counts like none at all, and without a count ten moments are spread. A
    // duration of 0 puts all ten at 0, even though a shot is given.
    EXPECT_EQ(frameTimes(Shots{}, 0, 100).size(), 10);
    EXPECT_THAT(frameTimes(Shots{{0, 4}}, 0, 0), Pointwise(Near(), std::vector<double>(10, 0.0)));
}

TEST(StoryboardTimesTest, PickingEvenlyKeepsTheFirstAndTheLast)
{
    const QList<double> five{1, 2, 3, 4, 5};
    EXPECT_EQ(pickEvenly(five, 3), (QList<double>{1, 3, 5}));
    EXPECT_EQ(pickEvenly(five, 4), (QList<double>{1, 2, 4, 5}));  // 0, 1.33, 2.67, 4 rounded
    EXPECT_EQ(pickEvenly(five, 1), QList<double>{1});
    EXPECT_EQ(pickEvenly(five, 5), five);
    // A count of 0 sets no limit and returns the whole list.
    EXPECT_EQ(pickEvenly(five, 0), five);
    EXPECT_EQ(pickEvenly({7}, 1), QList<double>{7});
}

TEST(StoryboardTimesTest, TimesAreWrittenInMinutesWithTenthsBelowAnHour)
{
    struct Case {
        double seconds;
        const char* code;
        int number;
        const char* name;
    };
    // Fractions are cut and not rounded: 75.36 gives 15.3, and 3599.99 stays at 59:59.9 and does
    // not become a full hour. From an hour on the tenths go and the minutes run past 60, so 3725.9
    // is 62:05.
    for (const Case c : {Case{75.36, "01:15.3", 3, "03 — 01m15s.jpg"}, Case{3725.9, "62:05", 7, "07 — 62m05s.jpg"},
                         Case{2.0, "00:02.0", 1, "01 — 00m02s.jpg"}, Case{3599.99, "59:59.9", 12, "12 — 59m59s.jpg"}}) {
        EXPECT_EQ(timecode(c.seconds), QString::fromUtf8(c.code)) << c.seconds;
        EXPECT_EQ(stillName(c.number, c.seconds), QString::fromUtf8(c.name)) << c.seconds;
    }
}

} // namespace
} // namespace tarnwick::Storyboard
