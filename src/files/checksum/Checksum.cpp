#include "files/checksum/Checksum.h"

namespace tarnwick::Checksum {

QString Algorithm::title() const
{
    switch (value_) {
    case md2: return QStringLiteral("MD2");
    case md4: return QStringLiteral("MD4");
    case md5: return QStringLiteral("MD5");
    case sha1: return QStringLiteral("SHA-1");
    case sha224: return QStringLiteral("SHA-224");
    case sha256: return QStringLiteral("SHA-256");
    case sha384: return QStringLiteral("SHA-384");
    case sha512: return QStringLiteral("SHA-512");
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick::Checksum
