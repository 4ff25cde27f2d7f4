#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <sys/types.h>

namespace tarnwick {

// One line of the kernel's mount table (/proc/<pid>/mountinfo). Paths and
// names are bytes as the kernel gives them, with its octal escapes undone.
struct MountEntry {
    int id = 0;
    int parentId = 0;
    dev_t device = 0;          // major:minor of the mounted file system
    QByteArray root;           // the folder of the file system mounted here
    QByteArray mountPoint;
    QByteArray options;        // per-mount options ("rw,nosuid,…")
    QByteArray fileSystemType; // "ext4", "tmpfs", "fuse.sshfs", …
    QByteArray source;         // the mounted-from name ("/dev/sda1", "server:/share", "tmpfs")
    QByteArray superOptions;

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// Reads the mount table in the kernel's mountinfo format. Lines that do not
// have its shape are left out rather than failing the whole table, so one
// odd line never hides every volume.
QList<MountEntry> parseMountTable(const QByteArray& text);

// The calling process's mount table; empty when it cannot be read.
QList<MountEntry> readMountTable(const QByteArray& path = "/proc/self/mountinfo");

// The mount that holds `path` (which must exist): among the mounts of the
// path's device, the one whose mount point is the longest leading part of the
// path's real location, the later of two at the same point, since it hides
// the earlier. None when the path cannot be examined or no mount matches.
std::optional<MountEntry> mountHolding(const QByteArray& path, const QList<MountEntry>& table);

} // namespace tarnwick
