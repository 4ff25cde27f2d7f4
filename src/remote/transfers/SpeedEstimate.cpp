/*
 * Turns noted pieces into a speed, taking the first and last sample as the ends of the span, so
 * times must not go back: 100 bytes each at 1.0, 1.5 and 2.0 s give 200 bytes per second.
 */
#include "remote/transfers/SpeedEstimate.h"

namespace tarnwick::DirectTransfer {

void SpeedEstimate::note(qint64 bytes, double at)
{
    samples_.append({at, bytes});
    samples_.removeIf([&](const Sample& sample) { return at - sample.at > window_; });
}

double SpeedEstimate::bytesPerSecond() const
{
    if (samples_.isEmpty())
        return 0;
    const double span = samples_.last().at - samples_.first().at;
    if (span <= 0.05)
        return 0;
    qint64 bytes = 0;
    for (qsizetype index = 1; index < samples_.size(); ++index)
        bytes += samples_[index].bytes;
    return double(bytes) / span;
}

} // namespace tarnwick::DirectTransfer
