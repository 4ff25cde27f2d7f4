#pragma once

#include <QDateTime>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

// The time that throttles, stall texts and polling loops go by: a monotonic
// clock for intervals and sleeps, and the date for comparing with the dates
// of files.
//
// Contract:
// - `now` only moves forward; only differences between two readings mean
//   anything. `now` and `date` may be read on any thread.
// - `sleep` resumes its awaiting coroutine on the main thread once at least
//   the duration has passed on this clock; it is awaited on the main thread.
// - The process uses `system()`; tests pass a clock they move by hand, so
//   nothing waits for seconds.
namespace tarnwick {

class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock();

    virtual Duration now() const = 0;
    // The current date, in UTC.
    virtual QDateTime date() const = 0;
    virtual QCoro::Task<> sleep(Duration duration) = 0;

    // The system's steady clock and calendar, shared by the process.
    static std::shared_ptr<Clock> system();
};

} // namespace tarnwick
