/*
 * Checks that the timeline skips its entrance animation when the desktop asks for reduced motion:
 * the test desktop is started before the widget is made, or the test is skipped with the reason
 * start() returned.
 */
#include "ui/clips/ViralityTimeline.h"

#include "support/ReducedMotionDesktop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ViralityTimelineMotionTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string skip = desktop.start(); !skip.empty())
            GTEST_SKIP() << skip;
    }

    test::ReducedMotionDesktop desktop;
};

TEST_F(ViralityTimelineMotionTest, NewClipsAppearAtOnceWhenTheDesktopAsksForLessMotion)
{
    ViralityTimeline timeline([](const QString&) {});
    timeline.resize(400, timeline.sizeHint().height());
    timeline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&timeline, int(test::kEventWait.count())));
    ClipFinder::Clip clip;
    clip.start = 1;
    clip.end = 9;
    clip.virality = 80;
    timeline.setInputs({{clip}, {}, 10, {}});
    // Read right after setInputs, with no wait in between, as a finished animation would give
    // false too.
    EXPECT_FALSE(timeline.animating());
}

} // namespace
} // namespace tarnwick
