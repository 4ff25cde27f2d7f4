/*
 * Keeps held bytes as a map from each range's start to its end. The lookups share one pattern:
 * find the first range that begins after `start`, step back to the one before where it can matter,
 * then walk upwards to `end`. Insertion also takes in ranges that merely touch, removal only those
 * that overlap.
 */
#include "remote/transfers/ByteRangeSet.h"

#include <algorithm>

namespace tarnwick::DirectTransfer {

qint64 ByteRangeSet::insert(qint64 start, qint64 end)
{
    if (start >= end)
        return 0;
    qint64 added = end - start;
    // The first range that could touch [start, end): the one before start
    // when it reaches start.
    auto at = ranges_.upper_bound(start);
    if (at != ranges_.begin() && std::prev(at)->second >= start)
        --at;
    // With 0–10 and 20–30 held, inserting 5–20 begins with 15 new bytes, loses 5 to the first
    // range and none to the touching second: it returns 10 and leaves 0–30.
    while (at != ranges_.end() && at->first <= end) {
        added -= std::max<qint64>(0, std::min(end, at->second) - std::max(start, at->first));
        start = std::min(start, at->first);
        end = std::max(end, at->second);
        at = ranges_.erase(at);
    }
    ranges_.emplace(start, end);
    return added;
}

void ByteRangeSet::remove(qint64 start, qint64 end)
{
    if (start >= end)
        return;
    auto at = ranges_.upper_bound(start);
    if (at != ranges_.begin() && std::prev(at)->second > start)
        --at;
    while (at != ranges_.end() && at->first < end) {
        // Removing 10–20 from 0–30 puts back 0–10 and 20–30.
        const auto [from, to] = *at;
        at = ranges_.erase(at);
        if (from < start)
            ranges_.emplace(from, start);
        if (to > end) {
            ranges_.emplace(end, to);
            break;
        }
    }
}

bool ByteRangeSet::contains(qint64 start, qint64 end) const
{
    if (start >= end)
        return true;
    auto at = ranges_.upper_bound(start);
    if (at == ranges_.begin())
        return false;
    --at;
    // One range must cover it all: touching ranges are merged, so a held stretch is never split in
    // two.
    return at->first <= start && at->second >= end;
}

QList<ByteRange> ByteRangeSet::missing(qint64 start, qint64 end, qsizetype limit) const
{
    QList<ByteRange> gaps;
    auto at = ranges_.upper_bound(start);
    if (at != ranges_.begin() && std::prev(at)->second > start)
        --at;
    qint64 from = start;
    for (; from < end && gaps.size() < limit; ++at) {
        // With 10–20 held, asking for 0–50 gives 0–10 and here, past the last range, 20–50.
        if (at == ranges_.end() || at->first >= end) {
            gaps.append({from, end});
            break;
        }
        if (at->first > from)
            gaps.append({from, at->first});
        from = std::max(from, at->second);
    }
    return gaps;
}

std::optional<ByteRange> ByteRangeSet::first() const
{
    if (ranges_.empty())
        return std::nullopt;
    return ByteRange{ranges_.begin()->first, ranges_.begin()->second};
}

} // namespace tarnwick::DirectTransfer
