/*
 * Reads the monotonic clock as a single 64-bit count of nanoseconds.
 */
#include "platform/media/HostClock.h"

#include <time.h>

namespace tarnwick::HostClock {

qint64 nowNanos()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

} // namespace tarnwick::HostClock
