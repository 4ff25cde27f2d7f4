#include "platform/threads/ExitDrainedPool.h"

#include "support/ChildRun.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <thread>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// What the pools' work had done by the time the application object was gone,
// as letters: "r" the running work ended, "q" the queued work ran, "s" the
// slow work ended.
QByteArray endTheApplicationWhileWorkRuns(std::chrono::milliseconds wait)
{
    static std::atomic<bool> runningEnded{false}, queuedRan{false}, slowEnded{false};
    static std::binary_semaphore started{0};
    QThreadPool& one = exitDrainedPool(1, -1ms);
    one.start([] {
        started.release();
        std::this_thread::sleep_for(300ms);
        runningEnded = true;
    });
    one.start([] { queuedRan = true; });
    QThreadPool& bounded = exitDrainedPool(1, wait);
    bounded.start([] {
        std::this_thread::sleep_for(3s);
        slowEnded = true;
    });
    started.acquire();
    // The child is a copy of the test program, whose application object
    // lives on main's stack: it is ended in place, as returning from main
    // would, and the child exits right after.
    QCoreApplication::instance()->~QCoreApplication();
    QByteArray done;
    if (runningEnded)
        done += 'r';
    if (queuedRan)
        done += 'q';
    if (slowEnded)
        done += 's';
    return done;
}

TEST(ExitDrainedPoolTest, TheApplicationEndsAfterRunningWorkDropsQueuedWorkAndWaitsNoLongerThanTold)
{
    const std::optional<QByteArray> done = test::runInChild([] { return endTheApplicationWhileWorkRuns(100ms); });
    ASSERT_TRUE(done.has_value()) << "the child hung or crashed at the application's end";
    EXPECT_EQ(*done, "r") << "the running work is waited for, the queued dropped, the slow one left after 100 ms";
}

} // namespace
} // namespace tarnwick
