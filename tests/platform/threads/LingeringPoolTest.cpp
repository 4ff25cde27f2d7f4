/*
 * Puts a thread pool under load and checks what its strands promise: jobs of one strand never
 * overlap and keep each poster's order, while different strands run side by side. Jobs write down
 * what they saw in state owned by the test, so drain has to come before that state is finally read
 * or goes out of scope. Thread counts, lingerers and linger times vary, so posts meet threads in
 * different states.
 */
#include "platform/threads/LingeringPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <thread>
#include <vector>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Pools are never destroyed: each test makes its own and leaves it.
LingeringPool& newPool(int threads, int lingerers, std::chrono::microseconds linger)
{
    return *new LingeringPool("test.lingering", threads, lingerers, linger);
}

TEST(LingeringPool, JobsOfAStrandRunOneAtATimeInTheOrderEachPosterPostedThem)
{
    struct Case {
        int threads;
        int lingerers;
        std::chrono::microseconds linger;
    };
    // The rows reach from a single thread with no linger time to eight threads that may all
    // linger, and include four threads of which none may.
    const Case cases[] = {{1, 1, 0us}, {3, 3, 50us}, {8, 8, 200us}, {6, 1, 100us}, {4, 0, 100us}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.threads << " threads, " << test.lingerers << " lingering");
        LingeringPool& pool = newPool(test.threads, test.lingerers, test.linger);
        constexpr int kStrands = 5, kPosters = 4, kJobs = 400;
        struct Seen {
            std::vector<std::pair<int, int>> jobs; // poster, its count; only safe if serial
            std::atomic<int> inside = 0;
            std::atomic<int> overlaps = 0;
        };
        std::vector<std::shared_ptr<LingeringPool::Strand>> strands;
        // Sized once and never grown: Seen holds atomics and so cannot be moved, and the queued
        // jobs refer to this vector.
        std::vector<Seen> seen(kStrands);
        for (int index = 0; index < kStrands; ++index)
            strands.push_back(pool.strand());
        std::vector<std::thread> posters;
        for (int poster = 0; poster < kPosters; ++poster)
            posters.emplace_back([&, poster] {
                // The fixed seed gives a poster the same strands and pauses on each run, though
                // the threads still interleave freely. Poster 2 with 3 threads gets 2 * 7919 + 3 =
                // 15841.
                std::mt19937 random(unsigned(poster * 7919 + test.threads));
                for (int count = 0; count < kJobs; ++count) {
                    const int strand = int(random() % kStrands);
                    const bool pause = random() % 8 == 0;
                    // strand, poster and count are copied because the job may run after this turn
                    // of the loop has ended; seen can be a reference because the drain below comes
                    // before it goes away.
                    pool.post(strands[size_t(strand)], [&seen, strand, poster, count] {
                        Seen& mine = seen[size_t(strand)];
                        // An earlier value other than 0 means another job of this strand is still
                        // between its fetch_add and its fetch_sub.
                        if (mine.inside.fetch_add(1) != 0)
                            ++mine.overlaps;
                        mine.jobs.emplace_back(poster, count);
                        // Gives other threads a chance to run while this job still counts as
                        // inside, so a broken strand is likelier to show an overlap.
                        std::this_thread::yield();
                        mine.inside.fetch_sub(1);
                    });
                    // Some posts come after the threads have gone to sleep.
                    if (pause)
                        std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
                }
            });
        for (std::thread& poster : posters)
            poster.join();
        // The posters are joined first, so nothing is posted once the drain begins. After it no
        // job is left running, and seen can be read without a lock.
        pool.drain();
        size_t total = 0;
        for (const Seen& strand : seen) {
            EXPECT_EQ(strand.overlaps.load(), 0);
            // Starts at -1 so that count 0 passes. A poster spreads its jobs over the strands, so
            // its counts here have gaps and need only rise: 0, 3, 7 passes, 3, 0 does not.
            std::vector<int> last(kPosters, -1);
            for (const auto& [poster, count] : strand.jobs) {
                EXPECT_GT(count, last[size_t(poster)]);
                last[size_t(poster)] = count;
            }
            total += strand.jobs.size();
        }
        // 4 * 400 = 1600 jobs a case; a lost job would pass the order check and shows only here.
        EXPECT_EQ(total, size_t(kPosters * kJobs));
    }
}

TEST(LingeringPool, StrandsRunBesideEachOther)
{
    LingeringPool& pool = newPool(2, 2, 100us);
    std::atomic<int> arrived = 0;
    std::promise<bool> first, second;
    // Each job waits (boundedly) for the other: only two threads side by
    // side let both see two.
    const auto meet = [&arrived](std::promise<bool>& met) {
        ++arrived;
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (arrived.load() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        met.set_value(arrived.load() == 2);
    };
    // The jobs need separate strands: on a shared one the first would wait out its five seconds
    // alone and report false.
    pool.post(pool.strand(), [&] { meet(first); });
    pool.post(pool.strand(), [&] { meet(second); });
    EXPECT_TRUE(first.get_future().get());
    EXPECT_TRUE(second.get_future().get());
    // A job is still finishing when its future becomes ready, so both are waited for before the
    // promises and the counter go out of scope.
    pool.drain();
}

TEST(LingeringPool, AJobPostedLongAfterTheLastOneStillRunsAndDrainWaitsForIt)
{
    LingeringPool& pool = newPool(2, 1, 20us);
    const std::shared_ptr<LingeringPool::Strand> strand = pool.strand();
    for (int round = 0; round < 20; ++round) {
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        pool.post(strand, [&ran] { ran.set_value(); });
        ASSERT_EQ(done.wait_for(5s), std::future_status::ready) << round;
        // Long past the linger: the threads sleep.
        std::this_thread::sleep_for(2ms);
    }
    std::atomic<bool> finished = false;
    // The flag is set 30 ms after the job starts, so drain has to wait for running work too, not
    // just for an empty queue.
    pool.post(strand, [&finished] {
        std::this_thread::sleep_for(30ms);
        finished = true;
    });
    pool.drain();
    EXPECT_TRUE(finished.load());
}

} // namespace
} // namespace tarnwick
