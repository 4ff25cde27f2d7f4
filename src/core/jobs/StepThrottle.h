#pragma once

#include "platform/time/Clock.h"

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <optional>

namespace tarnwick {

// Lets a job's step reports through at most once per interval on a clock:
// a report passes when more than the interval has gone by since the last
// one that passed (the first always passes), and, when `lastPasses`, the
// report whose done equals its total passes whatever the time, so the end
// always shows. Reports that come too soon are dropped, not delayed.
// Any thread; the clock is kept alive by the throttle.
class StepThrottle {
public:
    StepThrottle(std::shared_ptr<const Clock> clock, Clock::Duration interval, bool lastPasses);
    StepThrottle(const StepThrottle&) = delete;
    StepThrottle& operator=(const StepThrottle&) = delete;

    // Whether the report passes; a passing one is the new last.
    bool pass(qint64 done, qint64 total);

private:
    std::shared_ptr<const Clock> clock_;
    Clock::Duration interval_;
    bool lastPasses_;
    std::optional<Clock::Duration> last_; // none: long ago
    std::mutex lock_;
};

} // namespace tarnwick
