#include "platform/files/FolderPlaces.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/MountTable.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>

namespace tarnwick {
namespace {

// Whether the open folder finds a name only by its exact bytes: volumes
// whose lookups never fold case or normalize names, unless this folder is
// one that folds case (the casefold flag of ext4 and tmpfs). Network, FUSE
// and overlay volumes pass names on to something else, so they are not.
bool findsNamesByBytes(int folder)
{
    struct statfs volume;
    if (::fstatfs(folder, &volume) != 0)
        return false;
    switch (long(volume.f_type)) {
    case EXT4_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        break;
    default:
        return false;
    }
    int flags = 0;
    return ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && !(flags & FS_CASEFOLD_FL);
}

// Entries whose type the listing does not tell, and links, which lead to a
// volume of their own.
bool stillLooked(unsigned char type)
{
    return type == DT_LNK || type == DT_UNKNOWN;
}

} // namespace

FolderPlaces::FolderPlaces(const QString& folder) : keys_(folder), native_(nativePath(keys_.folder()))
{
    const QByteArray path = native_;
    if (!native_.endsWith('/'))
        native_.append('/');
    // A fault object answers for each path it is asked about.
    if (FileSystemFaults::installed())
        return;
    DIR* entries = ::opendir(path.constData());
    if (!entries) {
        // A folder that is not there holds nothing: a preview's folders to
        // be made would otherwise have every name looked at.
        listed_ = errno == ENOENT || errno == ENOTDIR;
        return;
    }
    bool read = findsNamesByBytes(::dirfd(entries));
    while (read) {
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (!entry) {
            read = errno == 0;
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names_.insert(QByteArray(entry->d_name), stillLooked(entry->d_type));
    }
    ::closedir(entries);
    // What is mounted on an entry of the folder lies on another volume.
    const QList<MountEntry> mounts = readMountTable();
    const QByteArray real = canonicalPath(path);
    if (!read || mounts.isEmpty() || real.isEmpty()) {
        names_.clear();
        return;
    }
    for (const MountEntry& mount : mounts) {
        const qsizetype slash = mount.mountPoint.lastIndexOf('/');
        if (slash >= 0 && mount.mountPoint.first(qMax<qsizetype>(slash, 1)) == real) {
            if (const auto named = names_.find(mount.mountPoint.sliced(slash + 1)); named != names_.end())
                *named = true;
        }
    }
    listed_ = true;
}

FolderPlaces::Place FolderPlaces::place(const QString& name) const
{
    const QByteArray bytes = nativePath(name);
    Place place{keys_.entryPath(name), native_ + bytes, false, {}};
    if (listed_) {
        const auto named = names_.constFind(bytes);
        if (named == names_.cend() || !*named) {
            place.taken = named != names_.cend();
            place.key = keys_.key(place.path);
            return place;
        }
    }
    const EntryLook look = lookAt(place.native);
    place.taken = look.entry.has_value();
    place.key = keys_.key(place.path, look.target);
    return place;
}

} // namespace tarnwick
