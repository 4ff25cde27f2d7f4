/*
 * Checks that a shared CancelFlag shows its latest value to each holder, first on one thread
 * through a const pointer, then across threads with a polling worker. Promises order the second
 * test: the worker reports that it runs, then that it has stopped.
 */
#include "core/jobs/CancelFlag.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace tarnwick;

namespace {

TEST(CancelFlagTest, EveryHolderSeesTheLastValueStored)
{
    const auto flag = std::make_shared<CancelFlag>();
    const std::shared_ptr<const CancelFlag> job = flag;
    EXPECT_FALSE(job->isCancelled());

    flag->cancel();
    EXPECT_TRUE(job->isCancelled());
    flag->cancel();
    EXPECT_TRUE(job->isCancelled());

    flag->reset();
    EXPECT_FALSE(job->isCancelled());

    flag->set(true);
    EXPECT_TRUE(job->isCancelled());
    flag->set(false);
    EXPECT_FALSE(job->isCancelled());
}

TEST(CancelFlagTest, AWorkerPollingOnAnotherThreadStopsWhenCancelled)
{
    const auto flag = std::make_shared<CancelFlag>();
    std::promise<void> polling;
    std::promise<void> stopped;
    std::future<void> stoppedFuture = stopped.get_future();
    std::thread worker([flag, &polling, &stopped] {
        polling.set_value();
        while (!flag->isCancelled())
            std::this_thread::yield();
        stopped.set_value();
    });

    // Without this wait, the 20 ms check below could pass merely because the thread had not
    // started yet.
    polling.get_future().wait();
    EXPECT_EQ(stoppedFuture.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    flag->cancel();
    worker.join();  // a worker that never sees the flag hangs here until the test times out
    // The worker is already joined, so no waiting time is needed.
    EXPECT_EQ(stoppedFuture.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

} // namespace
