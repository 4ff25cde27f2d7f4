#pragma once

#include "actions/archives/ArchiveFormat.h"
#include "core/fileops/ArchiveStaging.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Packing files and folders into one new archive with the system's own
// tools: zip, bsdtar (which also writes 7z) and xorriso, which stands in for
// a disk image with an ISO 9660 image. Blocking: the tools run on the
// calling thread, so callers use a background thread.
namespace tarnwick::Archive {

// Packs `items` into a new archive of `format` in `folder` and returns it.
// One item names the archive after itself without its last extension,
// several "Archive"; either takes the next free name ("Archive 2.tar.gz"),
// so nothing is replaced. Throws ArchiveError::toolFailed with no items,
// when a staged item is missing, when the tool fails or leaves nothing; the
// file-system failure of staging as it is. A failed tool's partial archive
// is removed; temporary folders go on every way out.
QUrl create(const QList<QUrl>& items, ArchiveFormat format, const QUrl& folder);

// Throws ArchiveError::toolFailed naming every one of `names` that is not
// in the staging's working folder (a link counts as there).
void verifyItems(const QStringList& names, const Staging& staging);

// The volume name xorriso accepts: at most 32 bytes, cut at a character.
QString volumeName(const QString& name);

} // namespace tarnwick::Archive
