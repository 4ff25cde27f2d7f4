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
        // No Debian tool writes disk images; xorriso's ISO 9660 image stands
        // in, and is named for what it is. Stored plans keep the raw "dmg".
        return QStringLiteral("iso");
    }
    Q_UNREACHABLE();
}

QString ArchiveFormat::label() const
{
    return fileExtension().toUpper();
}

} // namespace tarnwick
