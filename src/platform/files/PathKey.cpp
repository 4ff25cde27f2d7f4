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
bool volumeFolds(QByteArray path)
{
    struct statfs volume;
    while (::statfs(path.isEmpty() ? "/" : path.constData(), &volume) != 0) {
        if (path.isEmpty() || path == "/")
            return false;
        path.truncate(path.lastIndexOf('/'));
    }
    return foldsCase(long(volume.f_type));
}

// The same, unless a test's volume seam tells it for `path` itself.
bool foldsCaseAt(const QByteArray& path)
{
    if (const std::optional<bool> told = FileSystemFaults::foldsCaseFor(path))
        return *told;
    return volumeFolds(path);
}

// What a test's volume seam tells of the path text, asked only when one is
// in force: the text is converted for it.
std::optional<bool> told(const QString& path)
{
    if (!FileSystemFaults::installed())
        return std::nullopt;
    return FileSystemFaults::foldsCaseFor(nativePath(path));
}

QString keyed(const QString& standard, bool folds)
{
    return folds ? standard.toLower() : standard;
}

} // namespace

QString pathKey(const QUrl& url)
{
    const QString path = localPath(url);
    if (path.isEmpty())
        return {};
    const QString standard = QDir::cleanPath(path);
    return keyed(standard, foldsCaseAt(nativePath(standard)));
}

bool volumeFoldsCase(const QUrl& url)
{
    const QString path = localPath(url);
    return !path.isEmpty() && foldsCaseAt(nativePath(QDir::cleanPath(path)));
}

FolderKeys::FolderKeys(const QString& folder) : folder_(QDir::cleanPath(folder))
{
    const QByteArray path = nativePath(folder_);
    folds_ = volumeFolds(path);
    if (const std::optional<EntryStatus> status = targetStatus(path))
        device_ = status->device;
}

QString FolderKeys::folderKey() const
{
    return keyed(folder_, told(folder_).value_or(folds_));
}

QString FolderKeys::entryPath(const QString& name) const
{
    return folder_.endsWith(u'/') ? folder_ + name : folder_ + u'/' + name;
}

QString FolderKeys::key(const QString& path, const std::optional<EntryStatus>& target) const
{
    // What leads nowhere is keyed as the folder would hold it, like pathKey
    // falling back to the folder; what lies on the folder's device shares
    // its volume.
    if (!target || (device_ && target->device == *device_))
        return key(path);
    const QByteArray native = nativePath(path);
    if (const std::optional<bool> folds = FileSystemFaults::foldsCaseFor(native))
        return keyed(path, *folds);
    return keyed(path, volumeFolds(native));
}

QString FolderKeys::key(const QString& path) const
{
    return keyed(path, told(path).value_or(folds_));
}

} // namespace tarnwick
