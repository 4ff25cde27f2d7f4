#pragma once

#include <QByteArray>
#include <QStringList>

namespace tarnwick {

// The bytes of a digest (32 for SHA-256, as QCryptographicHash gives it) as
// one two-digit lower-case hexadecimal text per byte, in byte order: 10
// becomes "0a". Joined with no separator they give the usual hexadecimal
// form of the digest, as used for checksums and cache keys.
QStringList hexPairs(const QByteArray& digest);

} // namespace tarnwick
