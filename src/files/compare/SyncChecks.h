#pragma once

#include "files/compare/SyncAction.h"
#include "files/compare/SyncDirection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// What a compare sheet tells the user before it runs a synchronisation
// plan: newer files about to be replaced by older ones, and the actions that
// cannot succeed for a lock or a missing permission. Any thread; only
// blockedActions and folderProblem look at the disk.
namespace tarnwick::FolderCompare {

// The relPaths of the copies that replace a newer item.
QSet<QString> newerOverwrites(const QList<Action>& actions);

// "One file on the left is newer and will be replaced by an older one (the
// newer one goes to the Trash)", or the count and the plural sentence, on
// the left or the right; none for a count below 1. Translated.
std::optional<QString> newerNote(qint64 count, bool onLeft);

// newerNote for the copies of a one-way plan that replace newer items, on
// the receiving side; none two-way, where the newer file always wins.
std::optional<QString> newerWarning(const QList<Action>& actions, SyncDirection direction);

// "One item is locked and will be skipped — unlock it with sudo chattr -i",
// or the count and the plural; none for a count below 1. Translated.
std::optional<QString> lockedNote(qint64 count);

// The actions (skips aside) that would fail for a lock or a permission,
// relPath → reason (translated; a later action of the same relPath wins):
// a copy's source file the user may not read; a receiving item that is
// locked; a receiving folder of another user without owner write; a
// receiving folder, or the nearest existing folder above a missing one,
// that is locked or refuses writing. A folder of the user's that lacks only
// owner write is not reported: the run gives it that for the move. Each
// folder is examined once per call.
QHash<QString, QString> blockedActions(const QList<Action>& actions);

// Answers already given by folderProblem, by folder path.
using FolderProblems = QHash<QString, std::optional<QString>>;

// Why nothing can be put into `folder`, or into the nearest folder above it
// that exists when it does not: that folder is locked, or refuses writing;
// none when it takes items. Answers from `cache` for a folder examined
// before and keeps the new answer there.
std::optional<QString> folderProblem(const QUrl& folder, FolderProblems& cache);

} // namespace tarnwick::FolderCompare
