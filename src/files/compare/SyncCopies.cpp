/*
 * Passes copies from the calling thread to workers through a queue of runs, one run for
 * neighbouring copies of the same folder. One mutex guards the queue, the counters and the list of
 * busy folders, and is released while a copy runs. waiting_ counts the queued copies, unfinished_
 * those and the running ones.
 */
#include "files/compare/SyncCopies.h"

#include <algorithm>
#include <system_error>

namespace tarnwick::FolderCompare {

SyncCopies::SyncCopies(int workers) : most_(std::max(1, workers)) {}

SyncCopies::~SyncCopies()
{
    waitForAll();
    {
        const std::lock_guard guard(lock_);
        closing_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void SyncCopies::hand(QStringView folder, std::function<void()> copy)
{
    {
        const std::lock_guard guard(lock_);
        if (runs_.empty() || runs_.back().folder != folder)
            runs_.push_back({folder.toString(), {}});
        runs_.back().copies.push_back(std::move(copy));
        ++waiting_;
        ++unfinished_;
        // An idle worker may already be notified but not yet awake, so idle workers are weighed
        // against waiting copies: with one idle and two waiting, another thread starts.
        if (waiting_ > idle_ && qsizetype(threads_.size()) < most_) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                // Out of threads: those there are, or the caller while it
                // waits, make the copies.
            }
        }
    }
    queued_.notify_one();
}

void SyncCopies::waitForRoom(qsizetype most)
{
    std::unique_lock guard(lock_);
    if (unfinished_ >= most) {
        // waitUntil takes the mutex itself, and locking it twice on one thread is not allowed.
        guard.unlock();
        waitUntil(most / 2);
    }
}

void SyncCopies::waitForAll()
{
    waitUntil(0);
}

void SyncCopies::waitUntil(qsizetype most)
{
    std::unique_lock guard(lock_);
    wakeAt_ = most;
    while (unfinished_ > most) {
        // With no worker nobody would signal finished_, so the caller has to run the copies here.
        if (threads_.empty() && !runs_.empty())
            runNext(guard);
        else
            finished_.wait(guard);
    }
    wakeAt_ = -1;
}

std::deque<SyncCopies::Run>::iterator SyncCopies::takeable()
{
    const auto spare = std::find_if(runs_.begin(), runs_.end(), [this](const Run& run) {
        return std::find(busy_.begin(), busy_.end(), run.folder) == busy_.end();
    });
    return spare != runs_.end() ? spare : runs_.begin();
}

void SyncCopies::runNext(std::unique_lock<std::mutex>& guard)
{
    const auto next = takeable();
    // Folder and copy are taken out before the lock is released: hand may then add a run, which
    // invalidates deque iterators.
    const QString folder = next->folder;
    const std::function<void()> copy = std::move(next->copies.front());
    next->copies.pop_front();
    if (next->copies.empty())
        runs_.erase(next);
    --waiting_;
    busy_.push_back(folder);
    guard.unlock();
    copy();
    guard.lock();
    busy_.erase(std::find(busy_.begin(), busy_.end(), folder));
    --unfinished_;
    // The count falls by one at a time under the lock, so equality can't be stepped over: for a
    // limit of 4, the step from 5 to 4 wakes the caller.
    if (unfinished_ == wakeAt_)
        finished_.notify_all();
}

void SyncCopies::work()
{
    std::unique_lock guard(lock_);
    for (;;) {
        ++idle_;
        queued_.wait(guard, [this] { return closing_ || !runs_.empty(); });
        --idle_;
        // Closing alone doesn't end a worker; it leaves once the queue is empty as well.
        if (runs_.empty())
            return;
        runNext(guard);
    }
}

} // namespace tarnwick::FolderCompare
