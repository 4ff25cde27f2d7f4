#pragma once

#include <mutex>

// What the transfer centre tells a running transfer: pause, resume, end.
// Made new for every run; the centre sets the flags, the loops poll them.
//
// Contract: any thread; the lock is held only for one read or write.
namespace tarnwick::DirectTransfer {

class Control {
public:
    bool paused() const
    {
        std::lock_guard guard(lock_);
        return paused_;
    }
    void setPaused(bool paused)
    {
        std::lock_guard guard(lock_);
        paused_ = paused;
    }
    bool cancelled() const
    {
        std::lock_guard guard(lock_);
        return cancelled_;
    }
    void setCancelled(bool cancelled)
    {
        std::lock_guard guard(lock_);
        cancelled_ = cancelled;
    }

private:
    mutable std::mutex lock_;
    bool paused_ = false;
    bool cancelled_ = false;
};

} // namespace tarnwick::DirectTransfer
