#pragma once

#include <QString>
#include <QUrl>

// What the share service, the LucidLink support and the free-space check ask
// of the volume that holds a file.
namespace tarnwick::ShareService {

// The file-system type name of the volume holding the file at `url` as the
// mount table names it ("ext4", "nfs4", "fuse.lucidfs"); empty when the
// volume cannot be queried.
QString fileSystemType(const QUrl& url);

// The mounted-from name of that volume: a block device such as "/dev/sda1"
// for a local disk, "server:/export" for a network share; empty when the
// volume cannot be queried.
QString mountSource(const QUrl& url);

} // namespace tarnwick::ShareService
