#pragma once

#include <mutex>

// Lets exactly one of several racing completions win: each place that may
// finish a waiting operation (a connection change, a time-out) claims first
// and does nothing when the claim fails, so a waiter resumes only once.
//
// Contract: any thread.
namespace tarnwick {

class Once {
public:
    // True for the first caller only.
    bool claim()
    {
        std::lock_guard guard(lock_);
        if (used_)
            return false;
        used_ = true;
        return true;
    }

private:
    std::mutex lock_;
    bool used_ = false;
};

} // namespace tarnwick
