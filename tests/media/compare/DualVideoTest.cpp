/*
 * Drives two fake players through one DualVideo and checks the position, mute and running state
 * each is left with. The pair shares the timeline of the first player, a, and b is sought to that
 * time plus an offset. Duration and frame rate come in through setLoaded; until then the duration
 * is 0. To imitate playback moving on, tests write straight into the fakes' fields, then call a
 * method and compare both sides.
 */
#include "media/compare/DualVideo.h"

#include "support/FakePlayerPort.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using FakePort = FakePlayerPort;

class DualVideoTest : public ::testing::Test {
protected:
    DualVideoTest()
    {
        auto first = std::make_unique<FakePort>();
        auto second = std::make_unique<FakePort>();
        // The raw pointers are taken before the move, since first and second give up their players
        // to the DualVideo below.
        a = first.get();
        b = second.get();
        video = std::make_unique<DualVideo>(std::move(first), std::move(second));
    }

    // Neither pointer owns its player; both are good only while video lives.
    FakePort* a;
    FakePort* b;
    std::unique_ptr<DualVideo> video;
};

TEST_F(DualVideoTest, BIsMutedAndTheRateIs25UntilLoaded)
{
    EXPECT_TRUE(b->muted);
    EXPECT_FALSE(a->muted);
    EXPECT_EQ(video->fps(), 25);
    // No frame length can be had from a rate of zero, below zero or NaN, so the rate stays at 25.
    for (const double rate : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        video->setLoaded(10, rate);
        EXPECT_EQ(video->fps(), 25) << rate;
    }
    video->setLoaded(std::numeric_limits<double>::infinity(), std::nullopt);
    EXPECT_EQ(video->duration(), 0);
}

TEST_F(DualVideoTest, SeeksAreClampedToTheKnownDuration)
{
    video->setOffset(1.5);
    video->seek(4);
    // With no duration known yet, the seek to 4 is held at 0, while b still gets the offset: 0 +
    // 1.5.
    EXPECT_EQ(a->at, 0);
    EXPECT_EQ(b->at, 1.5);
    video->setLoaded(10, 25);
    struct Case {
        double to, time;
    };
    for (const Case& c : {Case{-5, 0}, Case{3, 3}, Case{12, 10}, Case{10, 10}}) {
        video->seek(c.to);
        EXPECT_EQ(video->time(), c.time) << c.to;
        EXPECT_EQ(a->at, c.time) << c.to;
        EXPECT_EQ(b->at, c.time + 1.5) << c.to;
    }
}

TEST_F(DualVideoTest, BFollowsAPlusTheOffsetNeverBelowZero)
{
    video->setLoaded(10, 25);
    video->seek(1);
    struct Case {
        double offset, b;
    };
    // With a at 1, an offset of -2 would put b at -1 and is held at 0; the others give 1 + 2 = 3
    // and 1 - 0.5 = 0.5.
    for (const Case& c : {Case{-2, 0}, Case{2, 3}, Case{-0.5, 0.5}}) {
        video->setOffset(c.offset);
        EXPECT_EQ(b->at, c.b) << c.offset;
        EXPECT_EQ(a->at, 1) << c.offset;
    }
}

TEST_F(DualVideoTest, TheSameOffsetSeeksNothingAndANudgeIsOneFrame)
{
    video->setLoaded(10, 25);
    video->seek(2);
    const qsizetype seeks = b->seeks.size();
    video->setOffset(0);
    EXPECT_EQ(b->seeks.size(), seeks);
    video->nudgeOffset(1);
    // One frame at 25 per second is 1 / 25 = 0.04 s; two frames back from there give -0.04.
    EXPECT_DOUBLE_EQ(video->offset(), 0.04);
    ASSERT_EQ(b->seeks.size(), seeks + 1);
    EXPECT_DOUBLE_EQ(b->at, 2.04);
    video->nudgeOffset(-2);
    EXPECT_DOUBLE_EQ(video->offset(), -0.04);
}

TEST_F(DualVideoTest, FrameStepsFollowTheRate)
{
    video->setLoaded(10, std::nullopt);
    video->seek(1);
    video->step(1);
    EXPECT_DOUBLE_EQ(video->time(), 1.04);
    video->setLoaded(10, 24000.0 / 1001.0);
    video->step(1);
    // At 24000 / 1001 frames per second, one frame lasts 1001 / 24000, about 0.0417 s.
    EXPECT_NEAR(video->time() - 1.04, 0.0417, 0.0001);
    video->step(-1000);
    EXPECT_EQ(video->time(), 0);
}

TEST_F(DualVideoTest, PlayingFromTheLastMomentStartsOver)
{
    video->setLoaded(10, 25);
    video->setOffset(0.5);
    // 9.96 is one frame short of the end at 10, near enough for play to go back to 0.
    video->seek(9.96);
    video->play();
    EXPECT_TRUE(video->playing());
    EXPECT_EQ(a->at, 0);
    EXPECT_EQ(b->at, 0.5);
    EXPECT_TRUE(a->running && b->running);
}

TEST_F(DualVideoTest, APauseOrStepWhilePlayingPutsBBackInStep)
{
    video->setLoaded(10, 25);
    video->play();
    // While playing, B drifted.
    a->at = 4;
    b->at = 4.3;
    video->pause();
    EXPECT_FALSE(video->playing());
    EXPECT_EQ(b->at, 4);
    EXPECT_FALSE(a->running || b->running);
    video->play();
    a->at = 5;
    // The step starts from where a stands now, 5, not from the 4 of the last pause: 5 + 0.04.
    video->step(1);
    EXPECT_FALSE(video->playing());
    EXPECT_DOUBLE_EQ(video->time(), 5.04);
    EXPECT_DOUBLE_EQ(b->at, 5.04);
}

TEST_F(DualVideoTest, TheEndOfAStopsThePairButLeavesB)
{
    video->setLoaded(10, 25);
    video->play();
    // The player reaching its end by itself is noticed in tick, which reads its position and
    // state.
    a->at = 10;
    a->running = false;
    video->tick();
    EXPECT_FALSE(video->playing());
    EXPECT_EQ(video->time(), 10);
    EXPECT_TRUE(b->running);
    // A position that is not a number is read as 0.
    a->at = std::numeric_limits<double>::quiet_NaN();
    video->tick();
    EXPECT_EQ(video->time(), 0);
}

TEST_F(DualVideoTest, StopPausesBothAndEndsTheReading)
{
    video->setLoaded(10, 25);
    EXPECT_TRUE(video->isTicking());
    video->play();
    video->stop();
    EXPECT_FALSE(a->running || b->running);
    EXPECT_FALSE(video->isTicking());
    // Stopping ends the ticking and pauses the players but leaves the playing flag as it was.
    EXPECT_TRUE(video->playing());
}

} // namespace
} // namespace tarnwick::test
