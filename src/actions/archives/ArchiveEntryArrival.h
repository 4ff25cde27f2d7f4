#pragma once

#include "core/fileops/FileOpsCopyMove.h"

#include <QUrl>

namespace tarnwick {

// Whether an entry moved out of a browsed archive is in `folder` unchanged,
// so that the archive may lose it: its extracted copy (ArchiveBrowser::
// materialize, which extracts it when no copy is cached yet) looks the same
// (ArchiveBrowser::looksSame) as the item in the folder under its final
// name. The final name is the entry's own, unless the first rename pair
// naming it gave it another. False when the entry cannot be extracted or
// the item in the folder cannot be read; never throws. Blocking.
bool archiveEntryArrived(const QUrl& entry, const QUrl& folder, const FileOps::Renames& renames);

} // namespace tarnwick
