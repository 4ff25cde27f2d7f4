#pragma once

#include "core/files/ArchiveEntry.h"

#include <QList>
#include <QUrl>

// Reading the members of an archive that bsdtar reads, in-process with
// libarchive (the library bsdtar is made of), without extracting anything:
// every format and compression bsdtar lists. Each member comes from its
// entry's own fields, never from printed text. Blocking (a compressed tar is
// read to its end); any thread.
namespace tarnwick::Archive {

// The members of the archive at `archive`, in the archive's order:
// - the path is the recorded name's bytes as path text (a leading "./"
//   kept, trailing "/" dropped); names recorded as UTF-8 are read as UTF-8
//   whatever the program's locale, raw names as their bytes;
// - a folder is a member of that type, or whose name ends in "/", of size 0;
// - a symbolic link is marked and carries its recorded target, a hard link
//   is a file that weighs what the member it links to does when it records
//   no size of its own;
// - the size is the recorded uncompressed size (0 when none), the date the
//   modification time to the millisecond (none when none is recorded).
// Throws ArchiveError::notReadable naming the file when `archive` is no
// regular file (a pipe or a device is never read), and
// ArchiveError::toolFailed with libarchive's message when the file cannot be
// opened or a header cannot be read, also after members were read.
QList<Entry> libarchiveEntries(const QUrl& archive);

} // namespace tarnwick::Archive
