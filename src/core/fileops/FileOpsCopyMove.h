#pragma once

#include "core/fileops/ItemReplacement.h"
#include "core/fileops/NameConflicts.h"
#include "core/fileops/OperationContext.h"
#include "core/journal/OperationJournal.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The copy and move batch behind F5 and F6, dropping on a pane and the
// commands that copy or move: every item of a list into one folder, asking
// where a name is taken, one journal entry for the whole batch.
namespace tarnwick::FileOps {

// (old name, new name) of each item that "keep both" gave a numbered name.
using Renames = QList<std::pair<QString, QString>>;

// Copies or moves `items`, in order, into the folder `destination`, and
// answers the names given by "keep both" (the caller shows them and
// refreshes the listings). Started on the main thread, where it shows its
// progress in the context's progress object and asks its questions through
// the context's prompter, waiting for each answer; sizes and each item's
// copy run on a worker while it waits.
//
// - A copy into the item's own folder makes its copy-named duplicate
//   without asking; a move there leaves the item alone.
// - A taken name is asked about (FileOps::askConflict) unless a standing
//   answer covers it; with the policy keepBoth file clashes get numbered
//   names unasked. Two real folders may be merged (FileOps::mergeFolder).
// - Replacing never loses the item in the way (ItemReplacement.h): it goes
//   to the Trash or aside and comes back when the new item does not arrive.
// - Each failure asks whether to go on; "Stop" ends the batch there. A
//   cancel through the progress object ends it before the next item with
//   the bar filled.
// - What arrived is recorded in the context's journal as one entry (move, duplicate or
//   copy, with the replaced items), plus, only when an item in the way could
//   not be put back, one rename entry for where it is kept. An empty list
//   does nothing at all.
//
// Never throws. The context's objects must outlive the coroutine.
QCoro::Task<Renames> copyOrMove(QList<QUrl> items, QUrl destination, bool move, NameConflicts conflicts,
                                OperationContext context);

// FileCopier::itemSize of each URL, in order. Blocking: runs on a worker.
QList<qint64> itemSizes(const QList<QUrl>& urls);

// "“Docs” can’t be replaced because it contains “a.txt”, the item you’re
// moving." when `target` is `source` or a folder holding it; none otherwise.
std::optional<QString> cannotReplaceMessage(const QUrl& target, const QUrl& source, bool moving);

// A directory that is not a package (a link to one is not a directory).
bool isPlainFolder(const QUrl& url);

// Writes the batch's journal entry into `journal`: nothing when no item
// arrived, else one entry of kind move, duplicate (`duplicated`) or copy
// with the items in order and the replaced ones. Items kept aside because
// they could not be put back are recorded as one rename entry.
void recordJournal(bool move, bool duplicated, const BatchRecord& record,
                   OperationJournal& journal = OperationJournal::shared());

} // namespace tarnwick::FileOps
