#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

// The payloads of the file phase: the receiver's answer to an offer, and
// the two helpers that write and read the binary chunk, done and resend
// payloads. Their integers are unsigned and big-endian:
//   chunk:  flag (1: 0 first sending, 1 sent again), file index (4),
//           offset (8), then 1 to 262,144 bytes of the file
//   done:   the number of this announcement (4), from 1
//   resend: n (2), then n times file index (4), start (8), end (8, excluded)
namespace tarnwick::DirectTransfer {

// {"accept": bool, "have": [bytes already held, one per offered file]}.
struct Answer {
    bool accept = false;
    QList<qint64> have;

    bool operator==(const Answer&) const = default;
};

QByteArray answerJson(const Answer& answer);
// None when a key is missing or of the wrong type.
std::optional<Answer> answerFromJson(const QByteArray& json);

// Each value in exactly its width (its lowest bytes, most significant
// first), in order, then the body, in one buffer of the exact size.
QByteArray packFields(const QList<std::pair<quint64, int>>& fields, QByteArrayView body = {});

// The fields of the given widths from the payload's start, each read as an
// unsigned big-endian number into a signed 64-bit value (an 8-byte field
// with its top bit set comes out negative); bytes after them are ignored.
// None when the payload is shorter than the widths together.
std::optional<QList<qint64>> readFields(QByteArrayView payload, const QList<int>& widths);

} // namespace tarnwick::DirectTransfer
