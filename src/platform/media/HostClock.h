#pragma once

#include <QtGlobal>

// The clock every source of a screen recording is timed on: the system's
// monotonic clock (CLOCK_MONOTONIC), which the sound server, the camera and
// the screen frames can all be read against. Any thread.
namespace tarnwick::HostClock {

inline constexpr qint64 kNanosPerSecond = 1'000'000'000;

qint64 nowNanos();
inline double nowSeconds() { return double(nowNanos()) / double(kNanosPerSecond); }

inline qint64 nanosFromSeconds(double seconds) { return qint64(seconds * double(kNanosPerSecond)); }
inline double secondsFromNanos(qint64 nanos) { return double(nanos) / double(kNanosPerSecond); }

} // namespace tarnwick::HostClock
