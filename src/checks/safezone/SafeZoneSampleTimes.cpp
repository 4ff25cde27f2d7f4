#include "checks/safezone/SafeZoneSampleTimes.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::SafeZoneScan {
namespace {

// Cuts this close to either end show no new shot worth a frame.
constexpr double kCutMargin = 0.05;
// A cut's frame is taken this long after it, when the new shot is on
// screen, and no later than kEndMargin before the end.
constexpr double kAfterCut = 0.2;
constexpr double kEndMargin = 0.02;
// Two frames closer than this show the same thing.
constexpr double kLeastGap = 0.3;

} // namespace

QList<double> sampleTimes(const QList<double>& cuts, int count, int maxCutSamples, double duration)
{
    if (!(duration > 0))
        return {0};
    const int parts = std::max(1, int(std::min<double>(count, std::ceil(duration))));
    const double step = duration / parts;
    QList<double> times;
    for (int j = 0; j < parts; ++j)
        times.append((j + 0.5) * step);

    QList<double> usable;
    for (double cut : cuts) {
        if (cut > kCutMargin && cut < duration - kCutMargin)
            usable.append(cut);
    }
    const qsizetype kept = std::clamp<qsizetype>(maxCutSamples, 0, usable.size());
    for (qsizetype k = 0; k < kept; ++k) {
        const qsizetype at = usable.size() > maxCutSamples
                                 ? std::min(qsizetype(k * usable.size() / maxCutSamples), usable.size() - 1)
                                 : k;
        times.append(std::min(usable[at] + kAfterCut, duration - kEndMargin));
    }

    std::sort(times.begin(), times.end());
    QList<double> spaced;
    for (double time : times) {
        if (spaced.isEmpty() || time - spaced.last() >= kLeastGap)
            spaced.append(time);
    }
    return spaced;
}

} // namespace tarnwick::SafeZoneScan
