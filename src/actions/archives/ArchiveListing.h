#pragma once

#include "actions/archives/ArchiveEngines.h"
#include "core/files/ArchiveEntry.h"

#include <QList>
#include <QUrl>

// Listing an archive's members without extracting anything: the members
// exactly as the engine reports them, in its order and with its paths (a
// leading "./" included); folders only implied by the paths are not added.
// Blocking: reads the archive or runs an outside tool, so callers use a
// background thread.
namespace tarnwick::Archive {

// The members of the archive at `archive`, read by the engine
// ArchiveEngines::tool chooses. What goes to bsdtar is read in-process
// (libarchiveEntries); when that fails to read it, the fallback engine
// (7-Zip, else The Unarchiver) lists it instead, and libarchive's error
// stands when there is none. Throws ArchiveEngines::Failure when no engine
// for the name is installed, PosixError when the file cannot be opened,
// ArchiveError::toolFailed when libarchive or the tool fails, and
// ArchiveError::notReadable when 7-Zip or lsar name no member or the file is
// no regular file. `locate` finds the optional tools (ArchiveEngines::find;
// tests pretend tools away).
QList<Entry> entries(const QUrl& archive,
                     const ArchiveEngines::Locate& locate = ArchiveEngines::find);

// The members as one engine reads them: bsdtar's archives by
// libarchiveEntries, where an empty tar is an empty list. A file that is
// only compressed is one member named after it without its last extension,
// dated like the file, whose size only gzip records. Link members whose
// target 7-Zip's or lsar's listing leaves out have it read from the archive
// (written to standard output, never to disk) where the tool can.
QList<Entry> entries(const QUrl& archive, const ArchiveEngines::Tool& tool);

} // namespace tarnwick::Archive
