#include "platform/files/PathKey.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"

#include <QDir>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace tarnwick {
namespace {

constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kNtfsMagic = 0x5346544e;   // the classic ntfs driver
constexpr long kNtfs3Magic = 0x7366746e;

bool foldsCase(long type)
{
    switch (type) {
    case MSDOS_SUPER_MAGIC:
    case kExfatMagic:
    case kNtfsMagic:
    case kNtfs3Magic:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// Whether the volume that holds `path`, or would hold it once made, folds
// case: a file not yet there is keyed by the folder it would go in.
bool foldsCaseAt(QByteArray path)
{
    if (const std::optional<bool> told = FileSystemFaults::foldsCaseFor(path))
        return *told;
    struct statfs volume;
    while (::statfs(path.isEmpty() ? "/" : path.constData(), &volume) != 0) {
        if (path.isEmpty() || path == "/")
            return false;
        path.truncate(path.lastIndexOf('/'));
    }
    return foldsCase(long(volume.f_type));
}

} // namespace

QString pathKey(const QUrl& url)
{
    const QString path = localPath(url);
    if (path.isEmpty())
        return {};
    const QString standard = QDir::cleanPath(path);
    return foldsCaseAt(nativePath(standard)) ? standard.toLower() : standard;
}

bool volumeFoldsCase(const QUrl& url)
{
    const QString path = localPath(url);
    return !path.isEmpty() && foldsCaseAt(nativePath(QDir::cleanPath(path)));
}

} // namespace tarnwick
