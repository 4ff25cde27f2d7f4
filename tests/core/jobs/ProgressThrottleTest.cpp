#include "core/jobs/ProgressThrottle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tarnwick;
using namespace std::chrono_literals;

namespace {

using TimePoint = std::chrono::steady_clock::time_point;

// A throttle on a clock the test sets, recording what it lets through.
class ProgressThrottleTest : public testing::Test {
protected:
    TimePoint now{};
    std::vector<qint64> passed;
    ProgressThrottle throttle{[this](qint64 bytes) { passed.push_back(bytes); }, [this] { return now; }};

    void reportAt(std::chrono::milliseconds time, qint64 bytes)
    {
        now = TimePoint(time);
        throttle.report(bytes);
    }
};

TEST_F(ProgressThrottleTest, DropsReportsWithinAFifteenthOfASecondOfTheLastOneLetThrough)
{
    // The first report passes even at the clock's very start.
    reportAt(0ms, 1);
    reportAt(50ms, 2);   // 50 ms after the last passed: dropped
    reportAt(70ms, 3);   // 70 ms: passes
    reportAt(100ms, 4);  // 30 ms
    reportAt(120ms, 5);  // 50 ms after the last passed, though 70 ms after a dropped one
    reportAt(136ms, 6);  // 66 ms
    reportAt(137ms, 7);  // 67 ms: passes
    EXPECT_EQ(passed, (std::vector<qint64>{1, 3, 7}));
}

TEST_F(ProgressThrottleTest, LetsAtMostFifteenReportsASecondThrough)
{
    for (int second = 0; second < 3; ++second) {
        passed.clear();
        for (int millisecond = 0; millisecond < 1000; ++millisecond)
            reportAt(std::chrono::milliseconds(second * 1000 + millisecond), millisecond);
        EXPECT_LE(passed.size(), 15u) << "second " << second;
        EXPECT_GE(passed.size(), 14u) << "second " << second;
    }
}

TEST(ProgressThrottleThreadsTest, ReportsFromManyThreadsPassOneAtATime)
{
    // Every look at the clock moves it 1 ms, so exactly one report in 67 passes
    // however the threads interleave, as long as the lock holds.
    std::atomic<qint64> ticks{0};
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> passes{0};
    ProgressThrottle throttle(
        [&](qint64) {
            if (inside.fetch_add(1) != 0)
                overlaps.fetch_add(1);
            passes.fetch_add(1);
            inside.fetch_sub(1);
        },
        [&] { return TimePoint(std::chrono::milliseconds(ticks.fetch_add(1))); });

    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&] {
            for (int report = 0; report < 1675; ++report)
                throttle.report(report);
        });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(passes.load(), 100); // 6700 ms of reports
    EXPECT_EQ(overlaps.load(), 0);
}

} // namespace
