/*
 * Threads take whole strands, not jobs, from one ready list: post appends a job and lists its
 * strand if it is idle, next hands the strand to a thread, and serve runs one job of it before
 * listing it again. One lock guards the strands, the list and the counters, and is released while
 * a job runs or a thread lingers. Lingering threads watch an atomic copy of the list's size, so
 * every change to the list is followed by noteReady.
 */
#include "platform/threads/LingeringPool.h"

#include <QCoreApplication>

#include <pthread.h>

#include <algorithm>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tarnwick {
namespace {

void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

std::mutex& exitListMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<LingeringPool*>& exitList()
{
    static auto* const pools = new std::vector<LingeringPool*>;
    return *pools;
}

void drainListed()
{
    std::vector<LingeringPool*> pools;
    {
        const std::lock_guard guard(exitListMutex());
        pools = exitList();
    }
    for (LingeringPool* pool : pools)
        pool->drain();
}

} // namespace

LingeringPool::LingeringPool(const char* name, int threads, int lingerers, std::chrono::microseconds linger)
    : lingerers_(lingerers), linger_(linger)
{
    // The threads live as long as the program, which never destroys the
    // pool: they are never joined.
    for (int index = 0; index < std::max(threads, 1); ++index)
        std::thread([this, name] {
            pthread_setname_np(pthread_self(), name);
            serve();
        }).detach();
}

LingeringPool& LingeringPool::drainAtExit(const char* name, int threads, int lingerers,
                                          std::chrono::microseconds linger)
{
    auto* pool = new LingeringPool(name, threads, lingerers, linger);
    const std::lock_guard guard(exitListMutex());
    if (exitList().empty())
        qAddPostRoutine(drainListed);
    exitList().push_back(pool);
    return *pool;
}

std::shared_ptr<LingeringPool::Strand> LingeringPool::strand()
{
    return std::make_shared<Strand>();
}

void LingeringPool::post(const std::shared_ptr<Strand>& strand, std::function<void()> job)
{
    bool wake = false;
    {
        const std::lock_guard guard(lock_);
        ++unfinished_;
        strand->jobs.push_back(std::move(job));
        // A strand that is listed or running is not listed again, so two threads never run its
        // jobs at once; serve relists it when its job is done.
        if (!strand->queued) {
            strand->queued = true;
            ready_.push_back(strand);
            noteReady();
            // Each lingering thread takes one strand; a sleeping one is
            // woken only for a strand none of them will take.
            wake = sleeping_ > 0 && std::size_t(lingering_) < ready_.size();
        }
    }
    // With two threads lingering, a second ready strand wakes nobody, while a third wakes a
    // sleeper if there is one.
    if (wake)
        wake_.notify_one();
}

// The count falls only after a job has returned, so running jobs are waited for too, as are jobs
// posted during the wait.
void LingeringPool::drain()
{
    std::unique_lock guard(lock_);
    drained_.wait(guard, [this] { return unfinished_ == 0; });
}

std::shared_ptr<LingeringPool::Strand> LingeringPool::next(std::unique_lock<std::mutex>& guard)
{
    for (;;) {
        if (!ready_.empty()) {
            std::shared_ptr<Strand> strand = std::move(ready_.front());
            ready_.pop_front();
            noteReady();
            return strand;
        }
        if (lingering_ < lingerers_) {
            ++lingering_;
            guard.unlock();
            const auto until = std::chrono::steady_clock::now() + linger_;
            // The count is only a hint, so relaxed order is enough: ready_ itself is read under
            // the lock below. The clock is read on every 64th look only.
            for (int looks = 1; readyCount_.load(std::memory_order_relaxed) == 0; ++looks) {
                relax();
                if (looks % 64 == 0 && std::chrono::steady_clock::now() >= until)
                    break;
            }
            guard.lock();
            --lingering_;
            // Another thread may have taken the strand before the lock was regained; this one then
            // sleeps rather than lingering a second time.
            if (!ready_.empty())
                continue;
        }
        ++sleeping_;
        wake_.wait(guard, [this] { return !ready_.empty(); });
        --sleeping_;
    }
}

void LingeringPool::serve()
{
    std::unique_lock guard(lock_);
    for (;;) {
        const std::shared_ptr<Strand> strand = next(guard);
        std::function<void()> job = std::move(strand->jobs.front());
        strand->jobs.pop_front();
        guard.unlock();
        job();
        // What the job holds goes before the lock is taken again.
        job = nullptr;
        guard.lock();
        if (strand->jobs.empty()) {
            strand->queued = false;
        } else {
            // The strand goes to the back, so strands take turns: on one thread, A with two jobs
            // and B with one run as A, B, A. No wake-up is needed, as this thread goes straight
            // back to next.
            ready_.push_back(strand);
            noteReady();
        }
        if (--unfinished_ == 0)
            drained_.notify_all();
    }
}

} // namespace tarnwick
