#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace tarnwick {

// The product name of the machine's own disk that holds the device
// `device` (the device of "/" for the startup disk): the disk's
// device/model in sysfs with white space trimmed at both ends. None when
// the device is no block device (an overlay, a tmpfs), when its disk is
// external (removable, on USB, a disk image) or when the disk names no
// model (a virtual disk, a device-mapper volume). Blocking reads of sysfs;
// any thread.
std::optional<QString> internalDiskName(dev_t device, const QByteArray& sysfs = "/sys");

} // namespace tarnwick
