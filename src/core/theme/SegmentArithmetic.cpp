/*
 * Maps values, levels and phases to indices and segment counts, with no state.
 */
#include "core/theme/SegmentArithmetic.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

double clamped(double level)
{
    // NaN is caught first because std::clamp would pass it on, and converting it to int is
    // undefined.
    return std::isnan(level) ? 1.0 : std::clamp(level, 0.0, 1.0);
}

} // namespace

std::optional<qsizetype> nearestIndex(const QList<double>& values, double target, double tolerance)
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double distance = std::abs(values[i] - target);
        if (distance <= tolerance && (!best || distance < std::abs(values[*best] - target)))
            best = i;
    }
    return best;
}

int litSegmentCount(int count, double level)
{
    return int(std::round(count * clamped(level)));
}

std::pair<int, int> sweepRange(int count, int window, double phase)
{
    // For 10 segments and a window of 3, phase 0.5 gives (3, 6) and phase 1 the empty (10, 10).
    const int end = int(std::floor((count + window) * clamped(phase)));
    return {std::max(end - window, 0), std::min(count, end)};
}

} // namespace tarnwick
