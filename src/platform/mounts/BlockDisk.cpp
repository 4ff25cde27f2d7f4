#include "platform/mounts/BlockDisk.h"

#include "platform/files/FileSystem.h"
#include "platform/files/WholeFile.h"

#include <sys/sysmacros.h>

namespace tarnwick {

std::optional<BlockDisk> blockDiskOf(dev_t device, const QByteArray& sysfs)
{
    const QByteArray node = canonicalPath(sysfs + "/dev/block/" + QByteArray::number(major(device)) + ':'
                                          + QByteArray::number(minor(device)));
    if (node.isEmpty())
        return std::nullopt;
    BlockDisk disk;
    disk.folder = entryStatus(node + "/partition") ? node.left(node.lastIndexOf('/')) : node;
    const QByteArray diskName = disk.folder.mid(disk.folder.lastIndexOf('/') + 1);
    const WholeFile removable = readWholeFile(disk.folder + "/removable", kMostAttributeBytes);
    disk.external = diskName.startsWith("loop") || node.contains("/usb")
        || (removable.error == 0 && removable.content.trimmed() == "1");
    return disk;
}

} // namespace tarnwick
