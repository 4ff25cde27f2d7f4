#pragma once

namespace tarnwick {

// A stretch of a recording in source seconds: a cut, or a proposed
// silence.
struct TimeSpan {
    double start = 0;
    double end = 0;
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

// A stretch of a recording played at `rate` times normal speed.
struct SpeedSpan {
    double start = 0;
    double end = 0;
    double rate = 1;
    friend bool operator==(const SpeedSpan&, const SpeedSpan&) = default;
};

} // namespace tarnwick
