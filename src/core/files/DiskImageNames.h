#pragma once

#include <QString>

// Which file names the Tools menu's disk image entries (Attach, Verify,
// Convert To) take, by extension, in any case. Nothing here touches the
// disk; any thread.
namespace tarnwick::DiskImageNames {

bool isDiskImageName(const QString& fileName);

} // namespace tarnwick::DiskImageNames
