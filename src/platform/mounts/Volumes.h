#pragma once

#include "platform/mounts/MountTable.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The volumes a desktop shows, taken from the kernel's mount table.
//
// Contract:
// - Shown are "/" and the mounts at or below /media, /run/media/<user>,
//   /mnt and below the home folder, leaving out pseudo and system file
//   systems (proc, sysfs, cgroup, overlay, autofs, squashfs snaps …). A
//   mount point mounted over again is listed once, for the mount on top.
// - Local is every shown volume whose file system is not a network one
//   (nfs, cifs, smb3, fuse.sshfs, davfs, 9p, ceph, fuse.rclone …).
// - Ejectable is a local volume other than "/" whose device is a removable
//   disk, sits on USB, or is a loop device (a mounted disk image); the
//   answer comes from sysfs, read below `sysfs`.
// - Blocking reads of /sys and the file system; any thread.
namespace tarnwick::Volumes {

struct Volume {
    QByteArray mountPoint;
    bool local = false;
    bool ejectable = false;

    friend bool operator==(const Volume&, const Volume&) = default;
};

// The shown volumes of `table` in its order; `home` is the user's home
// folder and `user` the login name that names their /run/media folder.
QList<Volume> shownVolumes(const QList<MountEntry>& table, const QByteArray& home,
                           const QByteArray& user, const QByteArray& sysfs = "/sys");

// The shown volumes of this process's mount table, for the current user.
QList<Volume> shownVolumes();

// Whether a file system of this type is reached over the network.
bool isNetworkFileSystem(const QByteArray& type);

// Whether `source` names a block device under /dev/ ("/dev/sda1",
// "/dev/mapper/…", "/dev/loop0"): a disk the volume's bytes live on.
bool isDiskDevice(const QByteArray& source);

// The sizes of the volume holding `path`: the bytes free for ordinary use
// (the blocks available to unprivileged users times the fragment size) and
// the volume's whole size; none when the volume cannot say.
struct Capacity {
    qint64 available = 0;
    qint64 total = 0;
};
std::optional<Capacity> capacity(const QByteArray& path);

// The bytes free for ordinary use on the volume holding `path` (the blocks
// available to unprivileged users times the fragment size); none when the
// volume cannot say.
std::optional<qint64> availableCapacity(const QByteArray& path);

} // namespace tarnwick::Volumes
