#pragma once

#include "core/journal/JournalEntry.h"
#include "core/undo/SyncUndo.h"
#include "platform/time/Clock.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class OperationJournal;
class OperationProgress;

// One step of taking an operation back.
struct UndoStep {
    enum class Kind {
        move,  // move the item now at `url` back to `target`
        trash, // move the item at `url` to the Trash
    };

    Kind kind = Kind::trash;
    QUrl url;
    QUrl target{}; // move only

    static UndoStep moving(const QUrl& current, const QUrl& target) { return {Kind::move, current, target}; }
    static UndoStep trashing(const QUrl& url) { return {Kind::trash, url, {}}; }

    bool operator==(const UndoStep&) const = default;
};

// Turning journal entries back: a plan of steps per entry, checked as a
// whole against the disk before anything changes, then performed in order
// and recorded as an entry of kind undo. An undo is never undone itself.
namespace JournalUndo {

using TrashOperation = SyncUndo::TrashOperation;
// Carries what belongs to an item along when the undo has moved it from
// `from` back to `to` (a recording's side tracks follow its video). Called
// on the worker thread the undo runs on; its failures are its own.
using AfterMove = std::function<void(const QUrl& from, const QUrl& to)>;

// The plan: none for an entry already undone, for sync and undo entries,
// and when no item has the paths its step needs. Moves, renames and trashed
// items move from `to` back to `from`; copies, new folders and duplicates
// are trashed at `to`; then each replaced item moves from the Trash back to
// its place.
std::optional<QList<UndoStep>> undoSteps(const JournalEntry& entry);

// Whether to offer undo: a sync entry not undone that still holds changes,
// or any other entry with a plan.
bool canUndo(const JournalEntry& entry);

// Undoes the entry and records it in `journal`; none on success, else the
// text to show. The plan is checked first and a problem ("“a.txt” is no
// longer there.", "“a.txt” already exists in Docs.") changes nothing. The
// steps then run on a worker thread in order; items are compared by their
// identity on disk and never replace anything, and a move back across
// volumes is a verified copy whose bytes `progress` shows; stopping it ends
// the undo there quietly (none). When a step fails or is stopped, the steps
// done are recorded as "Undo (partial): …" and the entry stays to be undone;
// when all succeed, the entry is marked undone and "Undo: …" is recorded. A
// sync entry is undone with SyncUndo and recordSyncUndo; its report is the
// text when something was left or failed. `progress`, when given, must
// outlive the undo; the caller keeps a second undo of the same entry from
// starting while one runs.
QCoro::Task<std::optional<QString>> undo(OperationJournal& journal, JournalEntry entry,
                                         TrashOperation trash, OperationProgress* progress = nullptr,
                                         AfterMove afterMove = {});

// Takes a sync entry back with SyncUndo::undo on a worker thread and
// records the outcome with recordSyncUndo; none, and nothing done, for an
// entry canUndo refuses. With `progress`, its cancel flag stops the run
// before the next change, and each change's name and the fraction done
// reach its detail and fraction about 15 times a second on `clock` (the
// last report always); the caller starts and finishes the progress.
QCoro::Task<std::optional<SyncUndo::Outcome>> revertSync(OperationJournal& journal, JournalEntry entry,
                                                          TrashOperation trash,
                                                          OperationProgress* progress = nullptr,
                                                          std::shared_ptr<const Clock> clock = Clock::system());

// Records the undo of a synchronisation: a run that stopped leaves the
// entry the changes not reached, a finished one marks it undone; the moves
// made, when any, become an entry "Undo: …" ("Undo (partial): …" when it
// stopped).
void recordSyncUndo(OperationJournal& journal, const JournalEntry& entry, bool stopped,
                    const QList<SyncOp>& remaining, const QList<JournalEntry::Item>& done);

} // namespace JournalUndo
} // namespace tarnwick
