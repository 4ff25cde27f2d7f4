/*
 * Shows the recording dot on a desktop that asks for less motion and checks that it stays at full
 * opacity, drawn red and opaque.
 */
#include "ui/recorder/RecordingDot.h"

#include "support/ReducedMotionDesktop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class RecordingDotMotionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty text means the desktop started; any other is the reason, and skipping here
        // keeps the test body from running.
        if (const std::string skip = desktop.start(); !skip.empty())
            GTEST_SKIP() << skip;
    }

    test::ReducedMotionDesktop desktop;
};

TEST_F(RecordingDotMotionTest, WithLessMotionTheDotIsASteadyRedCircle)
{
    RecordingDot dot;
    dot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dot, int(test::kEventWait.count())));
    EXPECT_FALSE(dot.pulses());
    for (int look = 0; look < 10; ++look) {
        QTest::qWait(100);
        EXPECT_EQ(dot.opacity(), 1.0);
    }
    const QColor middle = dot.grab().toImage().pixelColor(6, 6);
    EXPECT_GT(middle.red(), 150);
    EXPECT_EQ(middle.alpha(), 255);
}

} // namespace
} // namespace tarnwick
