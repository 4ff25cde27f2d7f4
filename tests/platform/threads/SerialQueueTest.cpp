/*
 * Checks that run carries work to the queue's own thread, waits for it and hands back its result
 * or its exception. Eight callers share one queue to show that their work never overlaps. Waiting
 * for the queue from its own work has to abort the process.
 */
#include "platform/threads/SerialQueue.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tarnwick {
namespace {

TEST(SerialQueueTest, WorkOfManyCallersRunsOneAtATimeOnTheQueuesOwnThread)
{
    SerialQueue queue(QStringLiteral("test.serial"));
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread::id> threads;
    std::vector<std::thread> callers;
    for (int caller = 0; caller < 8; ++caller) {
        callers.emplace_back([&] {
            for (int turn = 0; turn < 50; ++turn) {
                const int got = queue.run([&] {
                    if (inside.fetch_add(1) != 0)
                        ++overlaps;
                    threads.push_back(std::this_thread::get_id()); // safe only if serial
                    std::this_thread::yield();
                    inside.fetch_sub(1);
                    // Handed back through run, so a result delivered to the wrong caller can show
                    // up as a different turn.
                    return turn;
                });
                EXPECT_EQ(got, turn);
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(overlaps.load(), 0);
    // 8 callers * 50 turns = 400 entries. With the callers joined and each run finished before it
    // returned, the vector can be read here without a lock.
    ASSERT_EQ(threads.size(), 400u);
    for (const std::thread::id id : threads)
        EXPECT_EQ(id, threads.front());
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_TRUE(queue.run([&] { return queue.isCurrent(); }));
}

TEST(SerialQueueTest, WhatTheWorkThrowsReachesItsCallerAndTheQueueGoesOn)
{
    SerialQueue queue(QStringLiteral("test.serial"));
    EXPECT_THROW(queue.run([]() -> int { throw std::runtime_error("no"); }), std::runtime_error);
    EXPECT_EQ(queue.run([] { return 5; }), 5);
}

TEST(SerialQueueDeathTest, WaitingForTheQueueFromItsOwnWorkAbortsInsteadOfHanging)
{
    // This style starts the program afresh for the death test; a plain fork would carry over only
    // the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The queue is made inside the statement, so its thread belongs to the child. The inner run
    // would wait for work that cannot start until the outer work ends.
    EXPECT_DEATH(
        {
            SerialQueue queue(QStringLiteral("test.serial"));
            queue.run([&] { queue.run([] {}); });
        },
        "waited for the same queue");
}

} // namespace
} // namespace tarnwick
