#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tarnwick {

// Threads for a stream of short jobs that never wait (ciphers, sums): after
// a job a thread stays awake for `linger` looking for the next one before
// it sleeps, so a job posted meanwhile starts without waking a thread. A
// wake-up costs the poster a system call and, on a virtual machine, a
// message to another processor: tens of microseconds, more than a quarter
// megabyte of cipher work. Jobs of one strand run one after another, in the
// order posted; jobs of different strands run beside each other.
//
// Contract: `post` from any thread; a job must not throw or wait. The pool
// is never destroyed: `drain` (also run when the application object goes,
// for a pool made with `drainAtExit`) waits until every job posted has run.
class LingeringPool {
public:
    class Strand;

    // `name` (at most 15 bytes) names the threads; at most `lingerers` of
    // them linger at once, the others sleep at once.
    LingeringPool(const char* name, int threads, int lingerers, std::chrono::microseconds linger);
    LingeringPool(const LingeringPool&) = delete;
    LingeringPool& operator=(const LingeringPool&) = delete;

    // A pool with `threads` threads (at least one) that is drained when the
    // application object goes; it lives as long as the program.
    static LingeringPool& drainAtExit(const char* name, int threads, int lingerers,
                                      std::chrono::microseconds linger);

    std::shared_ptr<Strand> strand();
    void post(const std::shared_ptr<Strand>& strand, std::function<void()> job);
    void drain();

private:
    void serve();
    // The next strand with work, taken from ready_ under `guard`: lingers,
    // then sleeps, until there is one.
    std::shared_ptr<Strand> next(std::unique_lock<std::mutex>& guard);
    void noteReady() { readyCount_.store(ready_.size(), std::memory_order_relaxed); }

    const int lingerers_;
    const std::chrono::microseconds linger_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::shared_ptr<Strand>> ready_; // strands with work, none running
    // ready_'s size, for the lingering threads to look at without the lock.
    std::atomic<std::size_t> readyCount_ = 0;
    int lingering_ = 0;
    int sleeping_ = 0;
    int unfinished_ = 0; // jobs posted and not yet run
};

class LingeringPool::Strand {
    friend class LingeringPool;
    std::deque<std::function<void()>> jobs;
    bool queued = false; // in ready_ or running
};

} // namespace tarnwick
