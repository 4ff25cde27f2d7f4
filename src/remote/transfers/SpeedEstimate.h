#pragma once

#include "platform/time/Clock.h"

#include <QList>

#include <chrono>

// The speed behind the progress record: the bytes of the samples of the
// last few seconds over the time they span. Belongs to one loop.
namespace tarnwick::DirectTransfer {

class SpeedEstimate {
public:
    // Both loops look back 3 seconds.
    explicit SpeedEstimate(double window = 3.0) : window_(window) {}

    // A piece of `bytes` moved at `at` seconds on the uptime clock. Samples
    // older than the window go; one exactly as old as the window stays.
    void note(qint64 bytes, double at);
    // Bytes per second; 0 when the samples span 0.05 s or less. The oldest
    // sample only marks the start: its bytes moved before the span.
    double bytesPerSecond() const;

private:
    struct Sample {
        double at;
        qint64 bytes;
    };
    double window_;
    QList<Sample> samples_;
};

// The clock's reading in seconds, the time samples are noted at.
inline double uptimeSeconds(const Clock& clock)
{
    return std::chrono::duration<double>(clock.now()).count();
}

} // namespace tarnwick::DirectTransfer
