/*
 * Checks a clock that the test moves by hand: advance makes sleepers due, but their coroutines
 * resume from the event loop, so the counters change only after processEvents.
 */
#include "support/ManualClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>


namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

QCoro::Task<> sleepThenCount(ManualClock& clock, Clock::Duration duration, int& woke)
{
    co_await clock.sleep(duration);
    ++woke;
}

TEST(ManualClockTest, ASleeperWakesOnceWhenTheClockMovesTwiceBeforeTheLoopTurns)
{
    ManualClock clock;
    int woke = 0;
    // The coroutine runs at once as far as its sleep, which is why a sleeper is counted before the
    // loop has turned.
    auto sleeping = sleepThenCount(clock, 10s, woke);
    EXPECT_EQ(clock.sleepers(), 1);
    clock.advance(4s);
    EXPECT_EQ(woke, 0);
    clock.advance(6s);
    // The sleeper is already due at 4 + 6 = 10 s; moving on to 16 s must not wake it again.
    clock.advance(6s);
    QCoreApplication::processEvents();
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(clock.sleepers(), 0);
}

TEST(ManualClockTest, SleepersWakeFromTheLoopEachAtItsDeadline)
{
    ManualClock clock;
    int first = 0;
    int second = 0;
    auto a = sleepThenCount(clock, 5s, first);
    auto b = sleepThenCount(clock, 8s, second);
    clock.advance(5s);
    EXPECT_EQ(first, 0) << "not inside advance";
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    clock.advance(3s);
    QCoreApplication::processEvents();
    EXPECT_EQ(second, 1);
    // The lengths asked for stay listed after their sleepers have woken.
    EXPECT_EQ(clock.sleeps(), (QList<Clock::Duration>{5s, 8s}));
}

} // namespace
} // namespace tarnwick::test
