#pragma once

#include "core/fileops/FileOpsFailure.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/OperationJournal.h"
#include "platform/trash/Trash.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

// Moving items to the Trash so that they can be taken back out: the one way
// of getting rid of files that the journal records.
namespace tarnwick::FileOps {

// Moves one item to the Trash and answers its place there (none when no
// place is known); throws a tarnwick::Error whose sentence names the item
// when the item stays where it was.
using TrashAction = std::function<std::optional<QUrl>(const QUrl&)>;

// The freedesktop Trash, given owner write permission for the move when the
// item is a folder of the user's that lacks it: the trash operation that
// undo and the replacing copy pass.
std::optional<QUrl> trashWithOwnerWrite(const QUrl& url);

struct TrashOutcome {
    // The trash entry added to the journal; none when recording was off or
    // nothing moved.
    std::optional<JournalEntry> recorded;
    FailureList failures;
};

// What moving items to the Trash did on disk, before anything is recorded.
struct TrashMoves {
    // Each moved item: its former path and its place in the Trash.
    QList<JournalEntry::Item> moved;
    FailureList failures;
};

// Moves each item to the Trash with `trash`, in order, on the calling
// thread (any thread: it only touches the disk). A folder of the user's that
// refuses for lack of owner write permission gets it for a second try and
// keeps its earlier permissions at its new place. An item that stays is
// reported with the action's sentence and the rest go on.
TrashMoves trashEach(const QList<QUrl>& urls, const TrashAction& trash = trashItemReturningURL);

// Settles moves made by trashEach, on the main thread: when `record` is set
// and anything moved, one trash entry listing the moved items (former path →
// place in the Trash) is added to `journal` at once, so undo can put them
// back. The Trash sound plays when anything moved, whether recorded or not.
TrashOutcome settleTrashed(TrashMoves moves, bool record, OperationJournal& journal = OperationJournal::shared());

// trashEach and settleTrashed in one go, on the main thread, for callers
// whose items are already known to be at hand. The caller shows the failures
// and refreshes the listings.
TrashOutcome moveToTrash(const QList<QUrl>& urls, bool record,
                         const TrashAction& trash = trashItemReturningURL,
                         OperationJournal& journal = OperationJournal::shared());

} // namespace tarnwick::FileOps
