#include "platform/threads/ExitDrainedPool.h"

#include "support/CaseCopy.h"
#include "support/ChildRun.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Sets its flag as it goes: the queued work's piece that goes whether the
// work runs or is dropped unrun.
struct Dropped {
    std::atomic<bool>* flag;
    ~Dropped() { *flag = true; }
};

// What the pools' work had done by the time the application object was gone,
// as letters: "r" the running work ended, "q" the queued work ran, "s" the
// slow work ended.
QByteArray endTheApplicationWhileWorkRuns(std::chrono::milliseconds wait)
{
    static std::atomic<bool> runningEnded{false}, queuedRan{false}, queuedGone{false}, slowEnded{false};
    static std::binary_semaphore started{0};
    static std::binary_semaphore slowLetGo{0};
    QThreadPool& one = exitDrainedPool(1, -1ms);
    // The running work ends only once the queued work is gone, which the
    // application's end does before it waits: however slowly the machine
    // runs, the queued work cannot start before it is dropped. The limit
    // only keeps a broken pool from hanging the child.
    one.start([] {
        started.release();
        const auto limit = std::chrono::steady_clock::now() + 30s;
        while (!queuedGone && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        runningEnded = true;
    });
    one.start([gone = std::make_shared<Dropped>(&queuedGone)] { queuedRan = true; });
    QThreadPool& bounded = exitDrainedPool(1, wait);
    // Never let go in the child, which exits right after.
    bounded.start([] {
        slowLetGo.try_acquire_for(60s);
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
    // Alone: the child ends the application object, and with it what the
    // earlier cases left on the main thread, such as the network's access
    // manager, whose thread a forked child does not have.
    if (test::ranInFreshCopy())
        return;
    const std::optional<QByteArray> done = test::runInChild([] { return endTheApplicationWhileWorkRuns(100ms); });
    ASSERT_TRUE(done.has_value()) << "the child hung or crashed at the application's end";
    EXPECT_EQ(*done, "r") << "the running work is waited for, the queued dropped, the slow one left after 100 ms";
}

} // namespace
} // namespace tarnwick
