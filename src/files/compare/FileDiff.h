#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Two chosen files compared byte by byte and explained: both sizes, the
// first differing byte, how many bytes of the shared part differ, and
// windows of bytes around the differences, for the compare-files view.
// No state; any thread; blocks while it reads.
namespace tarnwick {

class CancelFlag;

namespace FileDiff {

// The bytes of both files around a difference, at one offset in both.
struct Sample {
    qint64 offset = 0;
    QByteArray left;
    QByteArray right;      // as long as `left`
    QList<bool> differing; // per position: the left and right byte differ

    friend bool operator==(const Sample&, const Sample&) = default;
};

struct Report {
    qint64 leftSize = 0;
    qint64 rightSize = 0;
    std::optional<qint64> firstDifference; // in the shared part; none when no byte there differed
    qint64 differingBytes = 0;             // positions that differ in the part compared
    QList<Sample> samples;                 // in file order, never overlapping

    // The one-line result: "Files are identical." or the parts that apply,
    // "First difference at offset 0000001F (31)", "3 bytes differ in the
    // shared part" and "sizes differ: 2 KB vs 4.1 KB", joined by " · ".
    QString summary() const;

    friend bool operator==(const Report&, const Report&) = default;
};

// Reads both regular files side by side, 1 MiB of each at a time, and
// counts the differing bytes of the part both have; whole chunks where both
// have a hole (zeros the file system keeps no data for) are passed over
// unread, with the same report. Up to `maxSamples`
// samples of 16 bytes start 4 bytes before a difference not inside an
// earlier sample (at the chunk's start when closer to it, and cut at its
// end: a sample never spans two chunks). `cancel` is read before the first
// chunk and after each; a stop gives the report of what was compared.
// Follows a final link; a folder, a named pipe or a device is refused
// without waiting on it. Throws PosixError, naming the file, when one
// cannot be opened or read.
Report compare(const QUrl& left, const QUrl& right, int maxSamples, const CancelFlag& cancel);

// One character per byte: the byte itself from 0x20 to 0x7E, "·" for every
// other byte.
QString asciiColumn(QByteArrayView bytes);

} // namespace FileDiff
} // namespace tarnwick
