/*
 * Drives a throttle through a table of step sequences on a clock moved by hand and checks which
 * steps get through, with a new clock and throttle for each case.
 */
#include "core/jobs/StepThrottle.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

TEST(StepThrottleTest, PassesOncePerIntervalAndTheEndWhenAsked)
{
    struct Step {
        std::chrono::milliseconds after; // since the previous step
        qint64 done;
        bool passes;
    };
    struct Case {
        const char* name;
        bool lastPasses;
        std::vector<Step> steps;
    };
    // In the third case the last step comes 120 ms after the one that passed, so it goes through;
    // measured from the dropped step it would be only 60 ms.
    const std::vector<Case> cases{
        {"the first passes, a second 50 ms later does not", false, {{0ms, 0, true}, {50ms, 1, false}}},
        {"exactly the interval is not more than it", false, {{0ms, 0, true}, {100ms, 1, false}, {1ms, 2, true}}},
        {"dropped reports do not move the last", false, {{0ms, 0, true}, {60ms, 1, false}, {60ms, 2, true}}},
        {"the end passes when asked", true, {{0ms, 0, true}, {10ms, 4, true}, {1ms, 4, true}}},
        {"and only then", false, {{0ms, 0, true}, {10ms, 4, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<ManualClock>();
        clock->advance(1h); // far from the clock's zero, which is no "long ago"
        StepThrottle throttle(clock, 100ms, c.lastPasses);
        for (const Step& step : c.steps) {
            clock->advance(step.after);
            // The total is always 4, so only a done value of 4 counts as the end.
            EXPECT_EQ(throttle.pass(step.done, 4), step.passes) << step.done;
        }
    }
}

} // namespace
} // namespace tarnwick::test
