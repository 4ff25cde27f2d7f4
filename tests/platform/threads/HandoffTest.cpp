/*
 * Checks a bounded queue between a producer and a consumer thread: push waits while the queue is
 * full, pop waits while it is empty, and close ends both waits. After close a push is refused,
 * while pop first hands out what is still queued and then gives nullopt.
 */
#include "platform/threads/Handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace tarnwick {
namespace {

TEST(HandoffTest, ValuesArriveInOrderAndNoMoreThanTheCapacityWait)
{
    // A unique_ptr can only be moved, so this also needs values to pass through without a copy.
    Handoff<std::unique_ptr<int>> handoff(3);
    std::atomic<int> pushed{0};
    std::atomic<int> mostAhead{0};
    std::atomic<int> taken{0};
    std::thread producer([&] {
        for (int k = 0; k < 500; ++k) {
            ASSERT_TRUE(handoff.push(std::make_unique<int>(k)));
            const int ahead = ++pushed - taken;
            // Only the producer writes mostAhead, so loading and storing it in two steps loses no
            // update.
            mostAhead = std::max(mostAhead.load(), ahead);
        }
        // Ends the consumer's loop below, whose last pop would otherwise wait for ever.
        handoff.close();
    });
    std::vector<int> got;
    while (std::optional<std::unique_ptr<int>> next = handoff.pop()) {
        got.push_back(**next);
        ++taken;
    }
    producer.join();
    ASSERT_EQ(got.size(), 500u);
    for (int k = 0; k < 500; ++k)
        ASSERT_EQ(got[size_t(k)], k);
    // Three waiting and the one the consumer holds while counting.
    EXPECT_LE(mostAhead.load(), 4);
}

TEST(HandoffTest, WhatWasPushedBeforeTheProducerClosedIsStillTaken)
{
    Handoff<int> handoff(4);
    ASSERT_TRUE(handoff.push(1));
    ASSERT_TRUE(handoff.push(2));
    handoff.close();
    EXPECT_FALSE(handoff.push(3));
    EXPECT_EQ(handoff.pop(), 1);
    EXPECT_EQ(handoff.pop(), 2);
    EXPECT_EQ(handoff.pop(), std::nullopt);
}

TEST(HandoffTest, AConsumerThatGivesUpReleasesAProducerWaitingForRoom)
{
    // The one slot is filled before the producer starts and nothing is ever popped, so its push
    // can only end by being refused.
    Handoff<int> handoff(1);
    ASSERT_TRUE(handoff.push(1));
    std::atomic<bool> refused{false};
    std::thread producer([&] { refused = !handoff.push(2); });
    // Most often the producer is waiting by now; either way it is refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    handoff.close();
    producer.join();
    EXPECT_TRUE(refused);
}

TEST(HandoffTest, AClosedHandoffWakesAConsumerWaitingForAValue)
{
    Handoff<int> handoff(2);
    // Starts as 0 and not as nullopt, so the last check passes only if pop really returned
    // nullopt.
    std::optional<int> got = 0;
    std::thread consumer([&] { got = handoff.pop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    handoff.close();
    consumer.join();
    EXPECT_EQ(got, std::nullopt);
}

} // namespace
} // namespace tarnwick
