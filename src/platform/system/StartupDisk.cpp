/*
 * Finds the disk behind a device number through blockDiskOf(), then reads its model attribute from
 * sysfs.
 */
#include "platform/system/StartupDisk.h"

#include "platform/files/WholeFile.h"
#include "platform/mounts/BlockDisk.h"

namespace tarnwick {

std::optional<QString> internalDiskName(dev_t device, const QByteArray& sysfs)
{
    const std::optional<BlockDisk> disk = blockDiskOf(device, sysfs);
    if (!disk || disk->external)
        return std::nullopt;
    const WholeFile model = readWholeFile(disk->folder + "/device/model", kMostAttributeBytes);
    const QString name = QString::fromUtf8(model.content).trimmed();
    // A failed read and a blank model both count as no name, so callers do not receive an empty
    // string.
    if (model.error != 0 || name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace tarnwick
