#pragma once

#include "platform/Error.h"

#include <QString>

// Ejecting a mounted volume through udisks: its file system is unmounted,
// then a loop device (a mounted disk image) is detached and any other disk
// is powered off, so it can be pulled out.
//
// Contract: blocking (it runs udisksctl to completion), so called off the
// main thread. The device is the mounted-from block device that the
// process's mount table gives for a mount exactly at the volume's place;
// nothing is asked of a device the table does not name there, nor of the
// disk that holds a place which is not a mount point.
namespace tarnwick::VolumeEject {

// The volume could not be ejected; the sentence names it and gives
// udisksctl's own words.
class EjectError : public Error {
public:
    using Error::Error;
};

// Ejects the volume mounted at `mountPoint` (native path text) with the
// udisksctl program at `udisksctl` (absolute). Throws EjectError ("Could not
// eject <name>: <reason>") when nothing is mounted exactly there, the mount
// table names no block device there, or a step of udisksctl fails; the
// steps after a failed one are not run.
void eject(const QString& mountPoint, const QString& udisksctl);

} // namespace tarnwick::VolumeEject
