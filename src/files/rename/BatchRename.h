#pragma once

#include "core/files/FileItem.h"
#include "files/rename/RenameRecord.h"
#include "files/rename/RenameRule.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

namespace tarnwick {

class OperationJournal;

// One rename: the item and its new name.
using RenameRequest = std::pair<QUrl, QString>;

// Renaming many items at once. Every item first moves to a hidden
// temporary name in its folder (".mc-rn-" and eight upper-case hexadecimal
// digits), and only when all have moved does each take its new name, so a
// batch may swap, rotate or shift names among its own items, and change
// letter case alone on a volume that folds case.
//
// Contract:
// - No move replaces anything: both moves are made with no-replace. A new
//   name that is taken by the time it is reached (an item that appeared
//   since planning, an unchanged item of the batch) gives the copy name
//   ("x (copy).txt", FileOps::duplicateURL) instead.
// - A new name passes the one check of new names (nameFault) before
//   anything moves: a name the disk would read otherwise (cut at a NUL,
//   split at a "/") or could not hold is refused, the item keeps its name,
//   and `refused` lists it so the user can be told.
// - A single item that cannot be renamed is left out of the records: one
//   whose first move fails stays as it was, one whose second move fails is
//   moved back. Should that move back fail too, the item is left under its
//   temporary name, which `stranded` names where it really is.
// - A batch may hold a folder and items inside it (from a search listing):
//   each move finds an item where the batch's own moves have put it, and
//   records and `stranded` name the places the items have at the end.
// - Synchronous; applyRenames runs on the caller's thread, the others on
//   the main thread.
struct AppliedRenames {
    QList<RenameRecord> records;   // in request order
    QList<QUrl> stranded;          // items left under a temporary name
    QList<RenameRequest> refused;  // requests whose new name can't be used
};

// Applies the requests in two phases; a request whose name fails nameFault
// is refused before anything moves.
AppliedRenames applyRenames(const QList<RenameRequest>& requests);

// Plans the items with the rule (planRenames), renames those whose name
// changes, and, when anything was renamed, adds one rename entry listing
// the records' paths to the journal, by a queued call after the current
// event.
AppliedRenames performBatchRename(const QList<FileItem>& items, const RenameRule& rule,
                                  OperationJournal& journal);

// Adds one rename entry listing the records' paths, in their order, to the
// journal by a queued call: after the current event, and not at all once
// the journal is gone. Nothing for no records. The journal's undo moves
// back in the order listed, so a record inside a folder another record
// renamed comes before it, from its old name in the folder's new place.
void journalRenames(const QList<RenameRecord>& records, OperationJournal& journal);

// Gives the items of an earlier batch their old names back, through the
// same two phases: only records whose new path still holds an entry are
// taken back (the others were moved, renamed or deleted since); an old name
// that is taken by now gives the copy name. Records run from the present
// place to the restored one. Writes no journal entry.
AppliedRenames undoBatchRename(const QList<RenameRecord>& records);

} // namespace tarnwick
