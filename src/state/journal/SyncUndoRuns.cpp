/*
 * Takes one journalled synchronization back and reports how it went. undoSync filters the request,
 * records the entry's id in syncUndoing_ and starts the shared progress, then lets runSyncUndo go
 * on by itself. That coroutine waits for the revert, clears the id, ends the progress and tells
 * the outcome as a notice plus a completion or an alert.
 */
#include "core/fileops/FileOpsTrash.h"
#include "core/jobs/OperationProgress.h"
#include "core/undo/JournalUndo.h"
#include "platform/text/Localization.h"
#include "state/journal/SyncUndoRuns.h"

#include "state/AppState.h"

#include <QPointer>

namespace tarnwick {

SyncUndoRuns::SyncUndoRuns(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

// Static, with the state behind a QPointer and the entry by value, because the state and the
// caller's entry may both be gone when the wait ends.
QCoro::Task<> SyncUndoRuns::runSyncUndo(QPointer<AppState> app, JournalEntry entry,
                                    std::function<void(const QString&)> completion)
{
    OperationProgress* progress = &app->progress();
    // Named: g++ 12 frees a temporary task inside the co_await expression
    // while the coroutine still waits on it.
    QCoro::Task<std::optional<SyncUndo::Outcome>> reverting = JournalUndo::revertSync(
        app->journal(), entry, &FileOps::trashWithOwnerWrite, progress, app->sharedClock());
    const QUuid id = entry.id;
    const std::optional<SyncUndo::Outcome> outcome = co_await reverting;
    if (!app)
        co_return;
    // Cleared before the outcome is examined, so a revert without one still frees the entry for
    // another undo and ends the progress.
    app->syncUndo().syncUndoing_.remove(id);
    Q_EMIT app->syncUndo().syncUndoingChanged();
    app->progress().finish();
    if (!outcome)
        co_return;
    const QString summary = SyncUndo::summary(*outcome);
    const bool exceptions = !outcome->leftLines.isEmpty() || !outcome->errorLines.isEmpty();
    // A stop outranks exceptions in the title, while the failed flag below follows the exceptions
    // alone.
    const QString title = outcome->stopped ? QStringLiteral("Undo stopped")
                          : exceptions    ? QStringLiteral("Undone, with exceptions")
                                          : QStringLiteral("Undone");
    app->showNotice(AppNotice{.title = localized(title),
                              .text = summary.section(u'\n', 0, 0),
                              .action = std::nullopt,
                              .failed = exceptions},
                    SyncUndoRuns::kSyncUndoSeconds);
    if (completion) {
        completion(summary);
    } else if (exceptions) {
        FileOps::ChoiceQuestion alert{.message = pseudoMarked(localized(QStringLiteral("Undo Sync"))),
                                      .informativeText = summary,
                                      .choices = {localized(QStringLiteral("OK"))}};
        // The alert is told, not awaited: the tabs show the outcome now.
        [](FileOps::Prompter& prompter, FileOps::ChoiceQuestion question) -> QCoro::Task<> {
            // The question is a by-value parameter, so the coroutine keeps it after this scope
            // ends; a capture would die with the temporary lambda.
            co_await prompter.ask(std::move(question));
        }(app->prompter(), std::move(alert));
    }
    // Tested again because the completion is the caller's code and may have ended the state.
    if (app)
        app->refreshAll();
}

void SyncUndoRuns::undoSync(const JournalEntry& entry, std::function<void(const QString&)> completion)
{
    if (entry.kind != JournalEntry::Kind::sync || !JournalUndo::canUndo(entry) || syncUndoing_.contains(entry.id))
        return;
    // Must come before runSyncUndo: the coroutine starts at once, and a revert that finished
    // without waiting would otherwise remove the id before it was inserted.
    syncUndoing_.insert(entry.id);
    Q_EMIT syncUndoingChanged();
    state_.progress().start(pseudoMarked(localized(QStringLiteral("Undoing the synchronization…"))));
    runSyncUndo(&state_, entry, std::move(completion));
}

} // namespace tarnwick
