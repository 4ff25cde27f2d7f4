#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <optional>

namespace tarnwick {

// The whole disk a block device belongs to, as sysfs shows it: sysfs links
// /dev/block/<major>:<minor> to the device's folder, and a partition's
// folder (the one holding a "partition" file) sits in its disk's.
// The most a disk's attribute file in sysfs is read of: one page.
inline constexpr qint64 kMostAttributeBytes = 64 * 1024;

struct BlockDisk {
    QByteArray folder; // the disk's folder below `sysfs`, links resolved
    // The kernel calls the disk removable, it hangs off a USB bus, or it is
    // a loop device (a disk image): not a fixed disk of the machine.
    bool external = false;
};

// None when sysfs knows no block device of that number (a tmpfs, an
// overlay, a network volume). Blocking reads of sysfs; any thread.
std::optional<BlockDisk> blockDiskOf(dev_t device, const QByteArray& sysfs = "/sys");

} // namespace tarnwick
