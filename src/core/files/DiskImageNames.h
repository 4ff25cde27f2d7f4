#pragma once

#include <QStringView>

// Which file names the Tools menu's disk image entries (Attach, Verify,
// Convert To) take, by extension, in any case. Nothing here touches the
// disk, and a name of plain ASCII is tested without making a string; any
// thread.
namespace tarnwick::DiskImageNames {

bool isDiskImageName(QStringView fileName);

} // namespace tarnwick::DiskImageNames
