/*
 * Decides under a lock whether a step report may pass, and notes the time of those that do.
 */
#include "core/jobs/StepThrottle.h"

namespace tarnwick {

StepThrottle::StepThrottle(std::shared_ptr<const Clock> clock, Clock::Duration interval, bool lastPasses)
    : clock_(std::move(clock)), interval_(interval), lastPasses_(lastPasses)
{
}

bool StepThrottle::pass(qint64 done, qint64 total)
{
    const std::lock_guard guard(lock_);
    const Clock::Duration now = clock_->now();
    // With lastPasses_, 10 of 10 passes even right after 9 of 10.
    if (!(last_ && now - *last_ <= interval_) || (lastPasses_ && done == total)) {
        last_ = now;
        return true;
    }
    return false;
}

} // namespace tarnwick
