#pragma once

#include "platform/mounts/MountTable.h"

#include <QList>
#include <QUrl>

#include <optional>

// Files on LucidLink filespaces, which the Lucid client mounts as volumes of
// its own file-system type.
namespace tarnwick::LucidLink {

// The folder where the filespace holding `file` is mounted; none when the
// file's volume is no filespace (its type is neither "lucidfs" nor
// "fuse.lucidfs") or the file cannot be examined. `table` is the mount
// table to look in; the process's own unless a caller passes one.
std::optional<QUrl> mountPoint(const QUrl& file, const QList<MountEntry>& table = readMountTable());

} // namespace tarnwick::LucidLink
