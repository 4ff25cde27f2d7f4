#pragma once

#include "core/fileops/FileOpsFailure.h"
#include "core/jobs/OperationProgress.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <sys/stat.h>

#include <optional>

// Shredding: every regular file is overwritten in place with random data,
// flushed to the device after each pass, then removed; folders are shredded
// depth first and removed last. Nothing is recorded in the journal.
//
// What it can promise: the blocks the file occupies now are overwritten.
// Copy-on-write file systems (btrfs, ZFS, snapshots of any kind), journals
// that keep file data, and flash storage that remaps blocks may keep earlier
// copies of the contents elsewhere, which no overwrite from here reaches; the
// texts shown around shredding say "overwritten" and "removed", never
// "destroyed" or "unrecoverable".
namespace tarnwick::FileOps {

// Shreds the items one after another, each in a worker task, while the main
// thread waits without blocking. `progress` shows "Shredding…", the item's
// name and the share of items begun; cancelling stops before the next item
// (an item begun is finished). Started on the main thread with nothing
// running on `progress`, which must outlive the task. Answers the entries
// that were not overwritten in full or are still there (see shredItem); the
// caller shows them and refreshes the listings.
QCoro::Task<FailureList> shred(QList<QUrl> urls, int passes, OperationProgress& progress);

// Shreds one item; blocking, for a worker thread. The item is walked and
// removed by descriptor like every deletion (removeTree of TreeRemoval.h),
// so an entry swapped for a link while it runs leads nowhere else: a
// folder's entries are shredded first, then the folder is removed. A regular
// file with contents is overwritten (overwrite) and then removed; one that
// cannot be overwritten in full stays where it is, so its owner may put it
// right and shred it again, and so do the folders above it. A file with
// further hard links, whose names still hold the same contents, is removed
// unwritten; every other entry is removed whatever its kind, so a symbolic
// link goes without touching its target. Answers one failure per entry that
// was left unwritten, removed unwritten, or could not be removed; an item
// that is already gone is no failure.
FailureList shredItem(const QUrl& url, int passes);

// Overwrites the regular file `name` in the open folder `folder` `passes`
// times, at least once, from start to end with fresh random bytes from the
// system's secure generator, flushing it to the device after each pass.
// Nothing is written unless the file opened is still the one `record` (its
// fstatat) describes: a link put in its place is not followed. The user's
// own read-only file is given owner write for the overwrite and its rights
// back afterwards. `path` names the file for the faults. None when every
// pass reached the device; otherwise the reason it stopped, for the user.
std::optional<QString> overwrite(int folder, const char* name, const QByteArray& path, const struct stat& record,
                                 int passes);

} // namespace tarnwick::FileOps
