#pragma once

#include "remote/transfers/TransferRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>

#include <optional>

// How a file being received waits for its bytes: in a part file beside its
// final place, whose two attributes tell a later transfer of the same file
// what may be kept. The part attribute names the version of the sender's
// file ("100:123.5": size and time); the prefix attribute counts the bytes
// from the start known to be written ("40").
namespace tarnwick::DirectTransfer {

inline constexpr QLatin1StringView kPartAttribute{"io.velloran.transfer.part"};
inline constexpr QLatin1StringView kPrefixAttribute{"io.velloran.transfer.prefix"};
inline constexpr QByteArrayView kPartSuffix{".vlpart"};

// The part attribute of a file of `size` bytes modified at `mtime`: the
// size in decimal, ":" and the shortest decimal text that reads back as the
// same double, with ".0" added when it has neither a point nor an exponent
// ("86400.0", "86400.25", "1e-05").
QByteArray partAttribute(qint64 size, double mtime);

// A prefix attribute's number: an optional "+" or "-", then decimal digits
// only, fitting in 64 bits. None otherwise.
std::optional<qint64> prefixNumber(QByteArrayView text);

// The part file of each entry, as native relative paths, in offer order:
// the path and ".vlpart", or for a path already met earlier in the offer
// the path, ".", its 0-based position and ".vlpart" ("a.mov.3.vlpart").
QList<QByteArray> partNames(const QList<QByteArray>& paths);

} // namespace tarnwick::DirectTransfer
