#pragma once

#include "core/fileops/FileOpsCopyMove.h"

#include <QUrl>

namespace tarnwick {

// Whether an entry moved out of a browsed archive is in `folder` whole, so
// that the archive may lose it: the item in the folder under its final name
// holds every member the archive's own listing (ArchiveBrowser::listing)
// has at the entry's path and below, each with its size
// (ArchiveBrowser::copyHolds). Extracted copies play no part. The final name
// is the entry's own, unless the first rename pair naming it gave it
// another. False when the archive cannot be listed or holds no such member;
// never throws. Blocking: it may list the archive, so not on the main thread.
bool archiveEntryArrived(const QUrl& entry, const QUrl& folder, const FileOps::Renames& renames);

} // namespace tarnwick
