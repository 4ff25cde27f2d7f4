#include "platform/media/SourceClock.h"

#include "platform/media/HostClock.h"

#include <cmath>

namespace tarnwick {

double hostClockShift(double presentation, double host)
{
    const double gap = host - presentation;
    return std::abs(gap) < 0.5 ? 0 : gap;
}

std::optional<MediaSample> SourceClock::place(const MediaSample& sample, qint64 hostNanos, double extra)
{
    if (!sample.pts)
        return std::nullopt;
    if (!shift_)
        shift_ = hostClockShift(HostClock::secondsFromNanos(*sample.pts), HostClock::secondsFromNanos(hostNanos));
    return shiftTimestamps(sample, *shift_ + extra);
}

} // namespace tarnwick
