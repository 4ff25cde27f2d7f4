#pragma once

#include "files/duplicates/DuplicateGroup.h"
#include "platform/files/PlaceholderTest.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Files of identical contents below folders, found in three narrowing
// stages (same size, same head-and-tail digest, same full SHA-256) so that
// only files that can still be copies of one another are read in full;
// then which copy of each group stays, and the re-check before marked
// copies go to the Trash. No state; the caller picks the thread.
namespace tarnwick::DuplicateFinder {

// While the folders are walked: (files collected, 0, false); while contents
// are compared: (bytes done, bytes total, true).
using ScanProgress = std::function<void(qint64 count, qint64 amount, bool comparing)>;

// The groups of two or more files of equal contents below `roots`, walked
// in order by descriptor: links are never followed nor taken, packages are
// not entered, hidden items (a leading dot, or listed in their folder's
// ".hidden") and what is below a hidden folder are left out unless
// `includeHidden`. A file counts once however it is reached (overlapping
// roots, hard links). Files under max(`minimumSize`, 1) bytes, files that
// are no regular file and those `cloudOnly` names are never read. Files up
// to 128 KiB are read once, whole; larger ones first by their first and
// last 64 KiB, and in full only when those agree with another file's.
// Groups come by wasted space ((copies − 1) × size) from the largest,
// equal ones by id; files oldest first. Unreadable files are left out;
// `isCancelled` is asked for every entry walked and every file read, and a
// stop gives no groups at all; either closure may be empty. Never fails.
QList<DuplicateGroup> scan(const QList<QUrl>& roots, bool includeHidden, qint64 minimumSize,
                           const ScanProgress& progress, const std::function<bool()>& isCancelled,
                           const PlaceholderTest& cloudOnly = {});

// Which copy of a group stays unmarked.
enum class KeepRule { oldest = 0, newest = 1, shortestPath = 2 };

// The file `rule` keeps (the earliest or latest creation date, or the
// fewest user-perceived characters of path; ties go to the path that sorts
// first); none for no files.
std::optional<DuplicateFile> keeper(const QList<DuplicateFile>& files, KeepRule rule);

// Every file of the groups but each group's keeper.
QSet<QUrl> marks(const QList<DuplicateGroup>& groups, KeepRule rule);

struct Recheck {
    QList<QUrl> toTrash;     // marked, unchanged, with an unchanged unmarked copy in its group
    QList<QUrl> changed;     // marked but changed since the scan: left alone
    QStringList unprotected; // the oldest file's name of each group no unchanged unmarked copy is left of
};

// Looks at the disk once more before marked copies move: in a group with
// marks, nothing moves unless an unmarked copy is still unchanged and, when
// it is at most 16 MiB, still holds the contents whose SHA-256 is the
// group's id; then each marked copy moves only when it is unchanged itself.
// Reads up to 16 MiB a group, so off the main thread. Moves nothing.
Recheck recheck(const QList<DuplicateGroup>& groups, const QSet<QUrl>& marked);

// Whether the entry at the file's path (a link not followed) is still a
// regular file of `size` bytes whose modification date lies less than 1.5
// seconds from the one the scan recorded. False when it cannot be read.
bool isUnchanged(const DuplicateFile& file, qint64 size);

} // namespace tarnwick::DuplicateFinder
