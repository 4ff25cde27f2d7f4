#pragma once

#include "core/journal/JournalEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Takes back what a folder synchronisation did, from its recorded changes
// (SyncOp), newest change first, touching only what is still exactly as the
// synchronisation left it; anything changed since, or no longer restorable,
// is left as it is and reported with its reason. Stateless: each call reads
// the disk afresh just before it acts. Calls block their caller; they may
// run on any thread, and the callbacks are called on that thread.
namespace tarnwick::SyncUndo {

// Moves the item at the URL to the Trash and answers its place there when
// known; throws a tarnwick::Error when that is refused.
using TrashOperation = std::function<std::optional<QUrl>(const QUrl&)>;
// Changes handled so far, their total, the name of the item handled next.
using Progress = std::function<void(qint64 handled, qint64 total, const QString& name)>;
// Asked before each change; true stops the run there.
using CancelProbe = std::function<bool()>;

// What one run did.
struct Outcome {
    qint64 undoneCount = 0;
    QStringList leftLines{};  // "<path>: <reason>" for each change left as it is
    QStringList errorLines{}; // "<path>: <error>" for each change that failed
    bool stopped = false;
    QList<SyncOp> remaining{}; // the changes not reached, in recorded order; empty unless stopped
    QList<JournalEntry::Item> journalItems{}; // the moves made, for the journal
};

// The size and modification time a synchronisation records for an item,
// so its undo can tell whether the item changed since.
struct Fingerprint {
    qint64 size = 0;
    qint64 mtimeNs = 0; // nanoseconds since 1970

    bool operator==(const Fingerprint&) const = default;
};

// Undoes the changes from the last to the first:
// - created: trashed while its fingerprint is unchanged;
// - createdEmptyDir, createdDir: trashed while the folder is empty;
// - replaced: the current item is trashed while unchanged, and the old
//   version comes back from the Trash (when that fails, the current item
//   goes back to its place first, so the file is never lost);
// - trashed: comes back from the Trash while its place is free.
// Never throws: a failed change is an error line.
Outcome undo(const QList<SyncOp>& changes, const TrashOperation& trash, const Progress& progress,
             const CancelProbe& isCancelled);

// The message that reports a run:
//     [Stopped. ]Undone: 4 · skipped: 1[ · 3 not reached yet — Undo Sync continues from there]
//     Left as they are (1):
//     <lines>
//     Errors (n):
//     <lines>
// with each section only when it has lines.
QString summary(const Outcome& outcome);

// A file (or a link, examined itself): its size and modification time. A
// folder: the total size of the regular files in its tree and the latest
// modification time among its files and links (the folder's own when it
// holds none), to the millisecond. None when nothing is there.
std::optional<Fingerprint> fingerprint(const QUrl& item);

// True when the folder holds nothing or only ".DS_Store" entries; a folder
// that cannot be listed is not empty.
bool isEmptyFolder(const QUrl& folder);

} // namespace tarnwick::SyncUndo
