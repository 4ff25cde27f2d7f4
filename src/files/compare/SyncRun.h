#pragma once

#include "core/journal/OperationJournal.h"
#include "files/compare/SyncAction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace tarnwick::FolderCompare {

// What one synchronisation run did.
struct SyncReport {
    qint64 copied = 0;        // copies made
    qint64 replaced = 0;      // receiving items trashed to make room, less those put back
    qint64 trashed = 0;       // items trash actions moved to the Trash
    qint64 replacedNewer = 0; // the part of `replaced` whose copy overwrote a newer item
    std::optional<QUuid> journalID; // the entry the run recorded, if any
    QStringList errors;  // "<relPath>: <message>" per failed action
    QStringList skipped; // "<relPath>: <note>" per skip
    bool cancelled = false;

    friend bool operator==(const SyncReport&, const SyncReport&) = default;
};

// Moves the item to the Trash and answers its place there when the Trash
// tells it; throws a tarnwick::Error when refused.
using TrashItem = std::function<std::optional<QUrl>(const QUrl&)>;
// The index of the action about to run (from 0), their number and its
// relPath; once more at the end with the number twice and no path.
using SyncProgress = std::function<void(qint64 index, qint64 total, const QString& relPath)>;

// Carries out the actions in order, so that nothing that was there is
// overwritten or deleted: an item in the way of a copy, and an item a
// trash action names, go to the Trash first (a folder of the user's that
// lacks owner write gets it for the move and its permissions back in the
// Trash). Before each action `isCancelled` is asked; a started action runs
// to its end. A copy (FileCopier::copyAt: verified, dates, modes and
// extended attributes kept) is made under a hidden name beside its
// destination and renamed into place, never over anything, only once
// complete, so a failed copy leaves no part of itself behind; the old
// version then comes back from the Trash when its place is free. Missing
// receiving folders are made (and stay when the copy fails). The folders
// copies go into are held open, reached from the root without links
// (HeldFolders), and looked at again by descriptor before each copy: a
// receiving item that is locked, or a way that has become a link since the
// plan, is left untouched, and a folder moved away meanwhile is not
// followed. Each failure is one error line and the run goes
// on. Copies to where nothing is are made by a few worker threads side by
// side, files of different folders at a time; an action on a path inside or
// above one of theirs waits for them, and a copy whose place is taken by the
// time its worker comes to it is made on the calling thread as a
// replacement. The report and the journal list every action in the order
// given. Everything moved or made is recorded in one journal entry of kind
// sync, with the changes the sync undo takes back, handed to `journal` by a
// queued call on its thread (the run does not wait for it); none when
// nothing was moved or copied. Blocks; never throws; `progress`,
// `isCancelled` and `trashItem` are called on the calling thread.
SyncReport sync(const QList<Action>& actions, const TrashItem& trashItem, const SyncProgress& progress,
                const std::function<bool()>& isCancelled, const std::optional<QString>& note,
                OperationJournal& journal = OperationJournal::shared());

} // namespace tarnwick::FolderCompare
