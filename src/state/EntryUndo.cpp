/*
 * Runs the journal's undo as a coroutine and reports its outcome through the state's notices. The
 * state is held by a QPointer and checked again after the await, so a state destroyed meanwhile
 * gives false without a notice, even if the undo itself succeeded.
 */
#include "state/EntryUndo.h"

#include "core/fileops/FileOpsTrash.h"
#include "core/journal/JournalSummary.h"
#include "core/undo/JournalUndo.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

namespace tarnwick {
namespace {

constexpr double kNoticeSeconds = 6;

} // namespace

QCoro::Task<bool> undoEntry(QPointer<AppState> app, JournalEntry entry, bool announce)
{
    if (!app)
        co_return false;
    // Taken before the entry is moved into the undo, because the notice needs it afterwards.
    const QString title = summary(entry);
    QCoro::Task<std::optional<QString>> undoing =
        JournalUndo::undo(app->journal(), std::move(entry), &FileOps::trashWithOwnerWrite);
    const std::optional<QString> problem = co_await undoing;
    if (!app)
        co_return false;
    // A failure is shown whatever `announce` says, and the panes are not refreshed.
    if (problem) {
        app->showNotice(AppNotice{.title = localized(QStringLiteral("Couldn't undo")),
                                  .text = *problem,
                                  .action = std::nullopt,
                                  .failed = true},
                        kNoticeSeconds);
        co_return false;
    }
    app->refreshAll();
    if (announce) {
        app->showNotice(
            AppNotice{.title = localized(QStringLiteral("Undone")), .text = title, .action = std::nullopt, .failed = false},
            kNoticeSeconds);
    }
    co_return true;
}

} // namespace tarnwick
