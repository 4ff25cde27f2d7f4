#pragma once

#include "actions/archives/ArchiveBrowser.h"

#include <QByteArray>
#include <QString>

// Whether what a move made holds every member it took from an archive, or
// every item it took into one, so that the originals may go: checked against
// an archive's own listing (ArchiveBrowser::listing), member by member below
// the path, never against extracted copies. A folder must be a folder, a
// file a file of the listed size, a link a link; a member that the listing
// does not give a size for counts as empty. What the other side holds beyond
// that does not matter. Reads the disk without following links; any thread.
namespace tarnwick::ArchiveBrowser {

// Whether the item at `copy` (a native path) holds what `listing` holds at
// `path` and below, each member at its own path below `copy`. False when the
// listing holds nothing at `path`.
bool copyHolds(const QByteArray& copy, const Listing& listing, const QString& path);

// Whether `target` holds at `targetPath` every member `source` holds at
// `sourcePath` and below. A link member of `source` counts as held by any
// member of its path, since zip stores what a link leads to.
bool listingHolds(const Listing& target, const QString& targetPath, const Listing& source,
                  const QString& sourcePath);

// Whether `listing` holds at `path` the item at `item` (a native path) and
// everything below it: a folder for every folder, a file of its size for
// every file, and some member for a link (zip stores what it leads to). A
// named pipe, a socket or a device is never held, and neither is a folder
// that cannot be read.
bool listingHoldsItem(const Listing& listing, const QString& path, const QByteArray& item);

} // namespace tarnwick::ArchiveBrowser
