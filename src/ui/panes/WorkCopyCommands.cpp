// The parts of the work copies that act on the panes: which folder the
// "Synchronize Folder" command copies, opening a copy that exists, and
// starting a new one. They reach the application state, so they live with
// the views.
#include "remote/workcopies/WorkCopy.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/text/Localization.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "state/AppState.h"

#include <QPointer>

namespace tarnwick {
namespace {

constexpr double kOpenedSeconds = 3;
constexpr double kCopyingSeconds = 30;
constexpr double kMadeSeconds = 5;
constexpr double kFailedSeconds = 6;

QString title()
{
    return localized(QStringLiteral("Synchronize Folder"));
}

void tell(AppState& app, const QString& text, bool failed, double seconds)
{
    app.showNotice({.title = title(), .text = text, .action = std::nullopt, .failed = failed}, seconds);
}

// Everything comes in by value because the coroutine runs on after start() has returned. The copy
// is made on the work pool. An Error leaves made empty and its message in failure, so the code
// below sees either a copy or a sentence to show.
QCoro::Task<> makeCopy(QPointer<AppState> app, QPointer<TabModel> tab, QUrl source, QUrl parent)
{
    std::optional<WorkCopy> made;
    QString failure;
    auto work = [source, parent] { return WorkCopy::make(source, parent); };
    try {
        QCoro::Task<WorkCopy> making = onWorkPool(std::move(work));
        made = co_await making;
    } catch (const Error& error) {
        failure = error.message();
    }
    // The application state can go while the copy is made, so it is checked before any use after
    // the await.
    if (!app)
        co_return;
    if (!made) {
        tell(*app, failure, true, kFailedSeconds);
        co_return;
    }
    // The store gets the record before the tab is looked at: when the tab was closed meanwhile,
    // the copy is still tracked and only the navigation is left out.
    app->workCopies().add(*made);
    if (tab)
        tab->navigate(fileURL(made->local), true);
    tell(*app,
         localized(QStringLiteral("Working on a local copy — press Sync to send changes back to “%1”."))
             .arg(displayName(source)),
         false, kMadeSeconds);
}

} // namespace

// Selected files and the parent link don't count. One folder selected with three files gives that
// folder; two folders, or none, give the tab's own folder.
QUrl WorkCopy::source(const AppState& app)
{
    const TabModel& tab = *app.pane(app.activeSide()).activeTab();
    QList<QUrl> folders;
    for (const FileItem& item : tab.selectedItems())
        if (item.isDirectory && !item.isParentLink)
            folders.append(item.url);
    return folders.size() == 1 ? folders.first() : tab.url();
}

bool WorkCopy::openExisting(const QUrl& folder, AppState& app)
{
    const std::optional<WorkCopy> copy = app.workCopies().copyOf(folder);
    // A record whose local folder is gone counts as no copy. The false tells the caller that
    // nothing was opened, and the record stays in the store.
    if (!copy || !entryExists(fileURL(copy->local)))
        return false;
    app.pane(app.activeSide()).activeTab()->navigate(fileURL(copy->local), true);
    tell(app, localized(QStringLiteral("Already working on a local copy of “%1”.")).arg(displayName(folder)), false,
         kOpenedSeconds);
    return true;
}

// The tab is picked here, before the work begins, so the finished copy opens in the tab the
// command came from even if another one is active by then.
void WorkCopy::start(const QUrl& source, const QUrl& parent, AppState& app)
{
    TabModel* tab = app.pane(app.activeSide()).activeTab();
    tell(app,
         localized(QStringLiteral("Copying “%1” to “%2”…")).arg(displayName(source), displayName(parent)),
         false, kCopyingSeconds);
    // Runs by itself; the pointers are how it learns the state or the tab went.
    makeCopy(QPointer<AppState>(&app), QPointer<TabModel>(tab), source, parent);
}

} // namespace tarnwick
