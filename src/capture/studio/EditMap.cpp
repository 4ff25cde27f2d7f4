/*
 * Reduces a recording to an ordered list of source-time pieces, then converts times across that
 * list. The constructor does all the editing: the trims give one span, each cut shortens, splits
 * or removes what is left, and the speed boundaries divide the remainder into pieces of one rate.
 * The queries only walk the finished list, counting a piece as its length divided by its rate, so
 * they agree on where each piece begins in the output.
 */
#include "capture/studio/EditMap.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

// Pieces and boundaries this close are one.
constexpr double kTouching = 0.0005;
// A kept span must be longer than this to keep anything.
constexpr double kShortest = 0.001;

// The rate at `at`: the last speed span in the list that holds it with a
// positive rate, else 1.
double rateAt(const QList<SpeedSpan>& speeds, double at)
{
    for (auto each = speeds.crbegin(); each != speeds.crend(); ++each)
        if (each->start <= at && at < each->end && each->rate > 0)
            return each->rate;
    return 1.0;
}

} // namespace

EditMap::EditMap(double duration, double trimStart, std::optional<double> trimEnd, const QList<TimeSpan>& cuts,
                 const QList<SpeedSpan>& speeds)
{
    const double end = std::min(duration, trimEnd.value_or(duration));
    // Holding the start at or below the end turns a start trim past the end into an empty span,
    // which the length test then drops.
    const double start = std::min(std::max(end, 0.0), std::max(trimStart, 0.0));
    QList<TimeSpan> kept;
    if (end - start > kShortest)
        kept.append({start, end});

    QList<TimeSpan> ordered = cuts;
    std::ranges::stable_sort(ordered, {}, &TimeSpan::start);
    for (const TimeSpan& cut : ordered) {
        if (!(cut.end > cut.start))
            continue;
        QList<TimeSpan> next;
        for (const TimeSpan& span : std::as_const(kept)) {
            if (!(cut.end > span.start && span.end > cut.start)) {
                next.append(span);
                continue;
            }
            // What survives on either side of the cut is kept: a cut of 3–5 turns 0–10 into 0–3
            // and 5–10, and a cut that covers the span adds neither part.
            if (span.start < cut.start)
                next.append({span.start, cut.start});
            if (span.end > cut.end)
                next.append({cut.end, span.end});
        }
        kept = std::move(next);
    }

    for (const TimeSpan& span : std::as_const(kept)) {
        QList<double> bounds{span.start, span.end};
        for (const SpeedSpan& speed : speeds)
            if (speed.end > span.start && span.end > speed.start)
                bounds << std::max(span.start, speed.start) << std::min(speed.end, span.end);
        // Once sorted, no speed span begins or ends between two neighbouring bounds, so the rate
        // at the midpoint holds for the whole stretch. A span of 0–10 with a speed span of 4–6
        // gives 0, 4, 6, 10.
        std::ranges::sort(bounds);
        bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
        for (qsizetype at = 0; at + 1 < bounds.size(); ++at) {
            const double a = bounds[at];
            const double b = bounds[at + 1];
            if (!(b - a > kTouching))
                continue;
            const double rate = rateAt(speeds, (a + b) * 0.5);
            // Also bridges a cut shorter than kTouching when both sides share a rate.
            if (!pieces_.isEmpty() && std::abs(pieces_.last().end - a) < kTouching && pieces_.last().rate == rate)
                pieces_.last().end = b;
            else
                pieces_.append({a, b, rate});
        }
    }
}

double EditMap::outputDuration() const
{
    double total = 0;
    for (const Piece& piece : pieces_)
        total += (piece.end - piece.start) / piece.rate;
    return total;
}

double EditMap::sourceTime(double outputTime) const
{
    if (pieces_.isEmpty())
        return 0;
    // NaN needs its own test because std::max would hand it back.
    double left = std::isnan(outputTime) ? 0 : std::max(outputTime, 0.0);
    for (const Piece& piece : pieces_) {
        const double lasting = (piece.end - piece.start) / piece.rate;
        // A time on a boundary belongs to the earlier piece. With 0–4 at rate 2 and 6–10 at rate
        // 1, output 2 gives source 4, and output 3 leaves 1 for the second piece, giving 7.
        if (lasting >= left)
            return piece.start + left * piece.rate;
        left -= lasting;
    }
    return pieces_.last().end;
}

double EditMap::outputTime(double sourceTime) const
{
    double passed = 0;
    for (const Piece& piece : pieces_) {
        if (piece.start > sourceTime)
            return passed;
        if (piece.end > sourceTime)
            return passed + (sourceTime - piece.start) / piece.rate;
        passed += (piece.end - piece.start) / piece.rate;
    }
    return passed;
}

} // namespace tarnwick
