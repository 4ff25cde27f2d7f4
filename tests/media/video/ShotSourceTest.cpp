/*
 * Checks how a video's shots become the times at which frames are sampled, and that the system's
 * detector finds a plain cut. sampleTimes is pure arithmetic on start and end seconds, with a
 * count and a spacing, so its tests need no video. The last test makes a real clip with ffmpeg and
 * runs the analysis on it.
 */
#include "media/video/ShotSource.h"

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Shot = ShotSource::Shot;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

MATCHER(NearlyEqual, "")
{
    // The expected times are rounded to two decimals, as 8.33 for 8.3333, so equality would fail.
    return std::abs(std::get<0>(arg) - std::get<1>(arg)) < 0.01;
}

TEST(ShotSourceTest, ShortShotsGiveTheirMiddleAndLongOnesEvenTimesInside)
{
    // The 26-second shot holds two whole 10-second spans: three times.
    EXPECT_THAT(ShotSource::sampleTimes({{0, 4}, {4, 30}}, 40, 10), Pointwise(NearlyEqual(), {2.0, 8.33, 17.0, 25.67}));
    // Exactly the spacing long is still one time.
    EXPECT_THAT(ShotSource::sampleTimes({{10, 20}}, 40, 10), ElementsAre(DoubleNear(15, 1e-9)));
    EXPECT_TRUE(ShotSource::sampleTimes({}, 40, 10).isEmpty());
}

TEST(ShotSourceTest, MoreTimesThanTheCountArePickedEvenlyOverTheWholeList)
{
    QList<Shot> shots;
    // Shots of one second are far below the spacing of 10, so they give one time apiece.
    for (int second = 0; second < 10; ++second)
        shots.append({double(second), second + 1.0});
    // Ten middles 0.5 … 9.5; four of them at ⌊(i + 0.5) × 10 ÷ 4⌋ = 1, 3, 6, 8.
    EXPECT_THAT(ShotSource::sampleTimes(shots, 4, 10), Pointwise(NearlyEqual(), {1.5, 3.5, 6.5, 8.5}));
    // A count of 0, or of at least the number of times, keeps them all.
    EXPECT_EQ(ShotSource::sampleTimes(shots, 0, 10).size(), 10);
    // A count equal to the number of times is the edge at which picking must not start.
    EXPECT_EQ(ShotSource::sampleTimes(shots, 10, 10).size(), 10);
}

TEST(ShotSourceTest, TheFourShotsOfTheKeyframeSamplerAtItsSpacing)
{
    // The second shot lasts 30 seconds and holds three whole spans, so it gives four times, in the
    // middles of quarters of 7.5 seconds: 4 + 3.75 = 7.75, then 15.25 and so on.
    EXPECT_THAT(ShotSource::sampleTimes({{0, 4}, {4, 34}}, 0, 10),
                Pointwise(NearlyEqual(), {2.0, 7.75, 15.25, 22.75, 30.25}));
    // Two of five: indices ⌊0.5 × 5 ÷ 2⌋ = 1 and ⌊1.5 × 5 ÷ 2⌋ = 3.
    EXPECT_THAT(ShotSource::sampleTimes({{0, 4}, {4, 34}}, 2, 10), Pointwise(NearlyEqual(), {7.75, 22.75}));
}

class SystemShotSourceTest : public test::TempFolderTest {};

TEST_F(SystemShotSourceTest, TheSystemSourceGivesTheCoarseDetectorsShots)
{
    const QString path = temp / "two.mp4";
    ASSERT_TRUE(test::makeWithFfmpeg(path, {"-f", "lavfi", "-i", "color=c=red:s=160x90:r=25:d=3", "-f", "lavfi",
                                            "-i", "color=c=blue:s=160x90:r=25:d=3", "-filter_complex",
                                            "concat=n=2:v=1:a=0", "-pix_fmt", "yuv420p"}));
    const std::optional<QList<Shot>> found = ShotSource::system()->analysis(path.toUtf8());
    ASSERT_TRUE(found);
    // Must stop the test on failure, because at(0) and at(1) below need two shots.
    ASSERT_EQ(found->size(), 2);
    // The cut may be found a little off, but the end of the clip is held more tightly.
    EXPECT_NEAR(found->at(0).end, 3, 0.3);
    EXPECT_NEAR(found->at(1).end, 6, 0.05);
    // A file that can't be read gives no value, which differs from an empty list of shots.
    EXPECT_FALSE(ShotSource::system()->analysis("/no/such/clip.mp4"));
}

} // namespace
} // namespace tarnwick
