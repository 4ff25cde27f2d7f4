/*
 * Passes a byte count on to the handler when enough time has gone by since the last one passed,
 * one report at a time.
 */
#include "core/jobs/ProgressThrottle.h"

#include <utility>

namespace tarnwick {

ProgressThrottle::ProgressThrottle(Handler handler, Clock clock)
    : handler_(std::move(handler)), clock_(std::move(clock))
{
}

void ProgressThrottle::report(qint64 bytes)
{
    const std::lock_guard guard(lock_);
    const auto now = clock_();
    if (last_ && now - *last_ <= interval)
        return;
    last_ = now;
    handler_(bytes);
}

} // namespace tarnwick
