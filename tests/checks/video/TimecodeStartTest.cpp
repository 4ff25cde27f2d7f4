/*
 * Checks how a timecode track's format and its first frame number become a start time, a frame
 * rate and a drop-frame flag. The cases cover both ways of counting and the fallbacks for an
 * incomplete format, then the absence of either input.
 */
#include "checks/video/TimecodeStart.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

TEST(TimecodeStartTest, TheDescriptionsRateAndTheFirstFrameMakeTheStart)
{
    // Drop-frame counting skips two numbers a minute except every tenth minute, so an hour is
    // 108000 - 108 = 107892 frames. Without dropping, the same number is 3596 whole seconds of 30
    // and 12 frames, which is 00:59:56:12.
    const struct {
        TimecodeTrack::Format format;
        uint32_t frame;
        QString start;
        double fps;
        bool dropFrame;
    } cases[] = {
        {{0, 25, 1, 25}, 10, u"00:00:00:10"_s, 25, false},
        {{1, 30000, 1001, 30}, 107892, u"01:00:00;00"_s, 30000.0 / 1001, true},
        {{0, 30000, 1001, 30}, 107892, u"00:59:56:12"_s, 30000.0 / 1001, false},
        {{0, 0, 0, 24}, 48, u"00:00:02:00"_s, 24, false},   // no frame duration: the quanta
        {{0, 25, 0, 0}, 50, u"00:00:02:00"_s, 25, false},   // nothing usable: 25
    };
    for (const auto& each : cases) {
        const std::optional<Preflight::TimecodeInfo> start = timecodeStart(each.format, each.frame);
        ASSERT_TRUE(start) << each.start.toStdString();
        EXPECT_EQ(start->start, each.start);
        EXPECT_EQ(start->startFrames, each.frame);
        EXPECT_DOUBLE_EQ(start->fps, each.fps) << each.start.toStdString();
        EXPECT_EQ(start->dropFrame, each.dropFrame) << each.start.toStdString();
    }
}

TEST(TimecodeStartTest, NoDescriptionOrNoFrameNumberGivesNoStart)
{
    EXPECT_EQ(timecodeStart(std::nullopt, 10u), std::nullopt);
    EXPECT_EQ(timecodeStart(TimecodeTrack::Format{0, 25, 1, 25}, std::nullopt), std::nullopt);
}

} // namespace
} // namespace tarnwick::VideoPreflight
