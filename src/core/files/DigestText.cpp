/*
 * Converts the whole digest to hexadecimal once, then cuts that text into pairs, one for each
 * byte.
 */
#include "core/files/DigestText.h"

namespace tarnwick {

QStringList hexPairs(const QByteArray& digest)
{
    const QByteArray hex = digest.toHex();
    QStringList pairs;
    pairs.reserve(digest.size());
    for (qsizetype at = 0; at < hex.size(); at += 2)
        pairs.append(QString::fromLatin1(hex.sliced(at, 2)));
    return pairs;
}

} // namespace tarnwick
