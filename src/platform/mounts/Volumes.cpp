/*
 * Picks from a mount table the volumes a desktop shows, and answers questions about file system
 * types, devices and sizes. The long shownVolumes filters entries by type and place, drops those
 * covered by a later mount, then asks sysfs about ejecting. The short one only gathers this
 * process's table, home and login name for it.
 */
#include "platform/mounts/Volumes.h"

#include "platform/files/NativePath.h"
#include "platform/mounts/BlockDisk.h"

#include <QDir>
#include <QSet>

#include <algorithm>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarnwick::Volumes {
namespace {

// Kernel and system file systems a desktop never shows as disks, even where
// one is mounted below a shown folder.
bool isSystemFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> types{
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "overlay", "autofs",
        "squashfs", "securityfs", "debugfs", "tracefs", "configfs", "fusectl", "mqueue",
        "hugetlbfs", "pstore", "bpf", "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs",
        "selinuxfs", "ramfs", "fuse.gvfsd-fuse", "fuse.portal", "fuse.snapfuse"};
    return types.contains(type);
}

// The slash is added before comparing, so that "/mnt2" does not count as lying below "/mnt".
bool isAtOrBelow(const QByteArray& path, const QByteArray& folder)
{
    return path == folder || path.startsWith(folder + '/');
}

bool isBelow(const QByteArray& path, const QByteArray& folder)
{
    return path.startsWith(folder + '/');
}

// An empty home is ruled out because its prefix would be a bare "/", which every absolute mount
// point starts with. The home rule takes mounts inside the folder, not one exactly at it.
bool isDesktopPlace(const QByteArray& mountPoint, const QByteArray& home, const QByteArray& user)
{
    return mountPoint == "/" || isAtOrBelow(mountPoint, "/media") || isAtOrBelow(mountPoint, "/mnt")
        || (!user.isEmpty() && isAtOrBelow(mountPoint, "/run/media/" + user))
        || (!home.isEmpty() && home != "/" && isBelow(mountPoint, home));
}

bool isExternal(dev_t device, const QByteArray& sysfs)
{
    const std::optional<BlockDisk> disk = blockDiskOf(device, sysfs);
    return disk && disk->external;
}

} // namespace

bool isNetworkFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> types{
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2",
        "9p", "ceph", "fuse.ceph", "fuse.rclone", "afs", "glusterfs", "fuse.glusterfs", "lustre",
        "fuse.s3fs", "ncpfs", "coda", "fuse.curlftpfs"};
    return types.contains(type);
}

bool isDiskDevice(const QByteArray& source)
{
    // stat follows links, so a link under /dev/ to a block device counts too, while
    // "server:/share" already fails at the prefix.
    struct stat status {};
    return source.startsWith("/dev/") && ::stat(source.constData(), &status) == 0
        && S_ISBLK(status.st_mode);
}

QList<Volume> shownVolumes(const QList<MountEntry>& table, const QByteArray& home,
                           const QByteArray& user, const QByteArray& sysfs)
{
    QList<Volume> volumes;
    for (qsizetype index = 0; index < table.size(); ++index) {
        const MountEntry& entry = table[index];
        if (isSystemFileSystem(entry.fileSystemType) || !isDesktopPlace(entry.mountPoint, home, user))
            continue;
        // A later mount at the same point hides this one.
        const auto hides = [&](const MountEntry& later) { return later.mountPoint == entry.mountPoint; };
        // The search covers every later entry, shown or not: with ext4 and then overlay at
        // "/mnt/a", the first is hidden and the second is a system type, so neither is listed.
        if (std::any_of(table.cbegin() + index + 1, table.cend(), hides))
            continue;
        Volume volume;
        volume.mountPoint = entry.mountPoint;
        volume.local = !isNetworkFileSystem(entry.fileSystemType);
        // The cheap tests come first, so sysfs is asked only about local volumes other than "/".
        volume.ejectable = volume.local && entry.mountPoint != "/" && isExternal(entry.device, sysfs);
        volumes.append(volume);
    }
    return volumes;
}

QList<Volume> shownVolumes()
{
    const passwd* account = ::getpwuid(::getuid());
    return shownVolumes(readMountTable(), nativePath(QDir::homePath()),
                        account ? QByteArray(account->pw_name) : QByteArray());
}

std::optional<Capacity> capacity(const QByteArray& path)
{
    struct statvfs status {};
    if (::statvfs(path.constData(), &status) != 0)
        return std::nullopt;
    // Both factors are widened before they are multiplied: 1000 blocks of 4096 bytes give 4096000.
    return Capacity{qint64(status.f_bavail) * qint64(status.f_frsize), qint64(status.f_blocks) * qint64(status.f_frsize)};
}

std::optional<qint64> availableCapacity(const QByteArray& path)
{
    const std::optional<Capacity> sizes = capacity(path);
    return sizes ? std::optional(sizes->available) : std::nullopt;
}

} // namespace tarnwick::Volumes
