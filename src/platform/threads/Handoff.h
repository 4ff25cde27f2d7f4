#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace tarnwick {

// Values handed from one thread to the next stage of a pipeline, in order,
// at most `capacity` of them waiting: a producer that runs ahead waits, so
// what is in flight stays bounded. Either side ends the handoff with
// `close`: the producer when it has nothing more, the consumer when it
// gives up (a producer's next push then fails at once and it stops).
template <typename Value>
class Handoff {
public:
    explicit Handoff(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}
    Handoff(const Handoff&) = delete;
    Handoff& operator=(const Handoff&) = delete;

    // Waits for room; false, and `value` dropped, once the handoff is closed.
    bool push(Value value)
    {
        std::unique_lock hold(lock_);
        roomLeft_.wait(hold, [&] { return closed_ || waiting_.size() < capacity_; });
        if (closed_)
            return false;
        waiting_.push_back(std::move(value));
        arrived_.notify_one();
        return true;
    }

    // The next value, waiting for one; none once the handoff is closed and
    // what was pushed before has been taken.
    std::optional<Value> pop()
    {
        std::unique_lock hold(lock_);
        arrived_.wait(hold, [&] { return closed_ || !waiting_.empty(); });
        if (waiting_.empty())
            return std::nullopt;
        std::optional<Value> next(std::move(waiting_.front()));
        waiting_.pop_front();
        roomLeft_.notify_one();
        return next;
    }

    void close()
    {
        const std::lock_guard hold(lock_);
        closed_ = true;
        arrived_.notify_all();
        roomLeft_.notify_all();
    }

private:
    const std::size_t capacity_;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::condition_variable roomLeft_;
    std::deque<Value> waiting_;
    bool closed_ = false;
};

} // namespace tarnwick
