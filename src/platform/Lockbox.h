#pragma once

#include <mutex>
#include <utility>

namespace tarnwick {

// One value shared between threads together with its lock: every read and
// change goes through withLock, and no reference to the value outlives the
// call. The lock is not re-entrant: the function must not use the same box.
template <typename T>
class Lockbox {
public:
    explicit Lockbox(T initial) : stored_(std::move(initial)) {}
    Lockbox(const Lockbox&) = delete;
    Lockbox& operator=(const Lockbox&) = delete;

    template <typename F>
    decltype(auto) withLock(F&& function)
    {
        const std::lock_guard guard(lock_);
        return std::forward<F>(function)(stored_);
    }

private:
    std::mutex lock_;
    T stored_;
};

} // namespace tarnwick
