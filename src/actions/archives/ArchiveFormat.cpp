#include "actions/archives/ArchiveFormat.h"

namespace tarnwick {

QString ArchiveFormat::fileExtension() const
{
    switch (value_) {
    case zip:
        return QStringLiteral("zip");
    case tar:
        return QStringLiteral("tar");
    case tgz:
        return QStringLiteral("tar.gz");
    case tbz2:
        return QStringLiteral("tar.bz2");
    case txz:
        return QStringLiteral("tar.xz");
    case sevenZip:
        return QStringLiteral("7z");
    case dmg:
        return QStringLiteral("dmg");
    }
    Q_UNREACHABLE();
}

QString ArchiveFormat::label() const
{
    return fileExtension().toUpper();
}

} // namespace tarnwick
