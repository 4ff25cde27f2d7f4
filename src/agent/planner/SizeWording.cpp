/*
 * Words byte bounds for the user and turns size clauses into named buckets. sizeText and
 * sizeBucketName both hand a closed range to sizeRangeText and differ in how they phrase an open
 * one. sizeBuckets goes through the clauses in order, remembering the bounds already seen so that
 * a one-sided clause can be named as the range left to it.
 */
#include "agent/planner/SizeWording.h"

#include "core/files/FileFormatting.h"
#include "platform/text/Localization.h"

#include <algorithm>

namespace tarnwick::Agent {
namespace {

// The largest of the bounds below `limit`, or the smallest above it.
std::optional<qint64> nearestBound(const QList<std::optional<qint64>>& bounds, qint64 limit, bool below)
{
    std::optional<qint64> nearest;
    for (const std::optional<qint64>& bound : bounds) {
        // Bounds equal to `limit` are skipped as well, since a name built from them would span
        // nothing.
        if (!bound || (below ? *bound >= limit : *bound <= limit))
            continue;
        if (!nearest || (below ? *bound > *nearest : *bound < *nearest))
            nearest = bound;
    }
    return nearest;
}

} // namespace

QString sizeRangeText(qint64 lower, qint64 upper)
{
    const QString first = formatBytes(lower);
    const QString second = formatBytes(upper);
    const QStringList firstPieces = first.split(u' ', Qt::SkipEmptyParts);
    const QStringList secondPieces = second.split(u' ', Qt::SkipEmptyParts);
    // The last space-separated piece is taken as the unit. When the units are equal only the
    // number of the first count is kept, so "1 MB" and "5 MB" give "1–5 MB".
    if (!firstPieces.isEmpty() && !secondPieces.isEmpty() && firstPieces.last() == secondPieces.last())
        return firstPieces.first() + u'–' + second;
    return first + u'–' + second;
}

std::optional<QString> sizeText(const Match& match)
{
    if (match.sizeMin && match.sizeMax)
        return sizeRangeText(*match.sizeMin, *match.sizeMax);
    if (match.sizeMax)
        return localized("up to %1").arg(formatBytes(*match.sizeMax));
    if (match.sizeMin)
        return localized("over %1").arg(formatBytes(*match.sizeMin));
    return std::nullopt;
}

QString sizeBucketName(std::optional<qint64> min, std::optional<qint64> max)
{
    if (min && max)
        return sizeRangeText(*min, *max);
    if (max)
        return localized("Under %1").arg(formatBytes(*max));
    if (min)
        return localized("Over %1").arg(formatBytes(*min));
    return localized("Files");
}

bool sizeClausesFormBuckets(const QList<SizeClause>& clauses)
{
    // None or one clause never forms buckets.
    if (clauses.size() != 2)
        return clauses.size() > 2;
    const auto lowerOnly = [](const SizeClause& clause) { return clause.min && !clause.max; };
    const auto upperOnly = [](const SizeClause& clause) { return clause.max && !clause.min; };
    const SizeClause& first = clauses.front();
    const SizeClause& second = clauses.back();
    const SizeClause* lower = lowerOnly(first) ? &first : lowerOnly(second) ? &second : nullptr;
    const SizeClause* upper = upperOnly(first) ? &first : upperOnly(second) ? &second : nullptr;
    // "Over 1 MB" with "under 10 MB" is one range, as 1,000,000 < 10,000,000; "under 1 MB" with
    // "over 10 MB" is two buckets. Two bounds of the same direction, or a clause with both bounds,
    // leave a pointer null and count as buckets.
    const bool oneRange = lower && upper && *lower->min < *upper->max;
    return !oneRange;
}

QList<SizeBucket> sizeBuckets(const QList<SizeClause>& clauses, const QStringList& names)
{
    const bool named = names.size() == clauses.size();
    QList<std::optional<qint64>> earlierMins;
    QList<std::optional<qint64>> earlierMaxes;
    QList<SizeBucket> buckets;
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        const SizeClause& clause = clauses[i];
        std::optional<qint64> shownMin = clause.min;
        std::optional<qint64> shownMax = clause.max;
        // After "under 1 MB", "under 10 MB" borrows 1 MB as its shown minimum. Downwards it
        // mirrors: after "over 10 MB", "over 1 MB" borrows 10 MB as its shown maximum.
        if (!clause.min && clause.max)
            shownMin = nearestBound(earlierMaxes, *clause.max, true);
        else if (clause.min && !clause.max)
            shownMax = nearestBound(earlierMins, *clause.min, false);
        buckets << SizeBucket{named ? names[i] : sizeBucketName(shownMin, shownMax), clause.min, clause.max};
        // Recorded only after the bucket is named, so a clause never borrows from itself. Open
        // sides go in as empty values, which nearestBound passes over.
        earlierMins << clause.min;
        earlierMaxes << clause.max;
    }
    return buckets;
}

} // namespace tarnwick::Agent
