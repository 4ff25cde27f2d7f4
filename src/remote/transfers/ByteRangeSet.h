#pragma once

#include <QList>
#include <QtGlobal>

#include <map>
#include <optional>

// Which bytes of a file are held: sorted half-open ranges that neither
// overlap nor touch, so a file that arrives in order stays one range however
// many pieces it came in.
//
// Contract: ranges with start < end only (an empty range is ignored); one
// owner at a time, no lock.
namespace tarnwick::DirectTransfer {

struct ByteRange {
    qint64 start = 0;
    qint64 end = 0; // the first byte after the range

    bool operator==(const ByteRange&) const = default;
};

class ByteRangeSet {
public:
    // Adds [start, end), merging it with the ranges it overlaps or touches.
    // Returns how many of its bytes were not held before.
    qint64 insert(qint64 start, qint64 end);
    // Drops [start, end), cutting the ranges it overlaps.
    void remove(qint64 start, qint64 end);
    bool isEmpty() const { return ranges_.empty(); }
    // Whether every byte of [start, end) is held (true for an empty range).
    bool contains(qint64 start, qint64 end) const;
    // The parts of [start, end) that are not held, ascending, at most `limit`.
    QList<ByteRange> missing(qint64 start, qint64 end, qsizetype limit) const;
    // The lowest range, none when nothing is held.
    std::optional<ByteRange> first() const;

private:
    std::map<qint64, qint64> ranges_; // start → end
};

} // namespace tarnwick::DirectTransfer
