#pragma once

#include "platform/media/MediaSample.h"

#include <optional>

namespace tarnwick {

// How far a source's clock is from the host clock, to be added to all its
// times: 0 when its first time `presentation` lies within half a second of
// the host time `host` at which it arrived (the gap is only the capture's
// delay), else the whole difference. Seconds.
double hostClockShift(double presentation, double host);

// One capture source's samples placed on the host clock: the shift is
// measured at the first sample and kept for the life of the capture, the
// first sample included. One thread at a time.
class SourceClock {
public:
    // The sample moved by the shift and by `extra` seconds more (a pause
    // taken out); `hostNanos` is when it arrived, which only the first
    // sample's measurement uses. None when the times cannot be moved.
    std::optional<MediaSample> place(const MediaSample& sample, qint64 hostNanos, double extra = 0);
    // None until the first sample with a time.
    std::optional<double> shift() const { return shift_; }

private:
    std::optional<double> shift_;
};

} // namespace tarnwick
