/*
 * Finds pauses by sweeping the caption lines in start order, proposing the gap between the
 * furthest end reached so far and each next start, then the tail.
 */
#include "capture/studio/Silences.h"

#include <algorithm>

namespace tarnwick::StudioComposer {

namespace {

// Breath kept at each side of a proposed cut.
constexpr double kMargin = 0.25;

} // namespace

QList<TimeSpan> silences(const QList<CaptionLine>& lines, double duration, double minimum)
{
    QList<TimeSpan> gaps;
    // Without this the tail proposal would offer nearly the whole recording.
    if (lines.isEmpty())
        return gaps;
    QList<CaptionLine> ordered = lines;
    std::ranges::stable_sort(ordered, {}, &CaptionLine::start);
    double reach = 0;
    auto propose = [&](double until) {
        const TimeSpan gap{reach + kMargin, until - kMargin};
        if (gap.end - gap.start >= minimum)
            gaps.append(gap);
    };
    for (const CaptionLine& line : std::as_const(ordered)) {
        propose(line.start);
        // A nested line must not pull the reach back: after 0–10 and 2–4, a line at 12 gives
        // 10.25–11.75.
        reach = std::max(reach, line.end);
    }
    propose(duration);
    return gaps;
}

} // namespace tarnwick::StudioComposer
