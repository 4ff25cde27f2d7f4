#pragma once

#include "platform/mounts/MountTable.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <QList>
#include <QUrl>

namespace tarnwick::IndexingPace {

// The seconds a background pass waits after reading a file: longest for a
// placeholder, whose reading downloads it, then for a file on a LucidLink
// filespace, whose reads go over the network; a short breath elsewhere,
// for a path that cannot be examined too.
inline constexpr double kPlaceholderSeconds = 0.3;
inline constexpr double kFilespaceSeconds = 1.0;
inline constexpr double kLocalSeconds = 0.05;

// Blocking (the file's status, its volume): worker threads only. `mounts`
// is the mount table the volume is looked up in.
double pacingDelay(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders,
                   const QList<MountEntry>& mounts);

} // namespace tarnwick::IndexingPace
