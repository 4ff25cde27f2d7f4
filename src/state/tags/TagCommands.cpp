/*
 * Lists the files carrying a tag in a tab, and toggles or clears tags on the active tab's
 * selection. Each command reads what it needs from the active tab up front, waits in a coroutine
 * for the search or the pool thread, and then touches the interface again only if its target still
 * exists. Guarded pointers kept in the coroutine frame carry that check across the wait, during
 * which the user may close the tab or select something else.
 */
#include "state/tags/TagCommands.h"

#include "core/panes/TabModel.h"
#include "state/AppState.h"

#include "actions/shell/CommandSession.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/files/FileItem.h"
#include "core/files/FinderTags.h"
#include "core/jobs/OperationProgress.h"
#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "core/theme/Appearance.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "search/files/FileSearchRunner.h"
#include "state/InsertingURLs.h"
#include "state/SavedFolders.h"
#include "state/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent>
#include <algorithm>
#include <chrono>
#include <utility>

namespace tarnwick {

namespace {

// Turns the selected URLs into plain path strings, a copy the pool thread can work on without
// reaching into the tab.
QStringList selectedPaths(const TabModel& tab)
{
    QStringList paths;
    for (const QUrl& url : tab.selectedURLs())
        paths.append(localPath(url));
    return paths;
}

} // namespace


TagCommands::TagCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void TagCommands::showTag(const QString& tag, std::chrono::milliseconds deadline)
{
    TabModel* tab = state_.pane(state_.activeSide()).activeTab();
    // Set before the search starts, so the tab shows loading from the first moment.
    tab->setIsLoading(true);
    // Runs by itself; the pointers are how it learns the tab or the state
    // is gone.
    listTag(QPointer<AppState>(&state_), QPointer<TabModel>(tab), tag, deadline);
}

// Static and with every argument taken by value: the coroutine outlives the call in showTag, so a
// reference to the caller's tag or a use of this could dangle after the wait.
QCoro::Task<> TagCommands::listTag(QPointer<AppState> state, QPointer<TabModel> tab, QString tag,
                                std::chrono::milliseconds deadline)
{
    QCoro::Task<TagSearchResult> searching = searchTag(tag, {fileURL(QDir::homePath())}, deadline);
    const TagSearchResult found = co_await searching;
    // With the tab gone there is nowhere to put the list, and the notice about an incomplete one
    // is dropped with it.
    if (!tab)
        co_return;
    const QString title = localized(QStringLiteral("Tag: %1")).arg(tag);
    tab->showList(title, found.urls);
    // A list cut short at the deadline must not pass for all there is.
    if (state && !found.complete) {
        AppNotice notice;
        notice.title = title;
        notice.text = localized(QStringLiteral("The search took too long and was stopped, so this list may be "
                                               "incomplete."));
        notice.failed = true;
        state->showNotice(notice, AppState::kProblemSeconds);
    }
}

QCoro::Task<> TagCommands::toggleTag(QString tag)
{
    // The selection is fixed here; whatever the user selects while the tags are being written is
    // not affected.
    const QStringList paths = selectedPaths(*state_.pane(state_.activeSide()).activeTab());
    if (paths.isEmpty()) {
        systemBeep();
        co_return;
    }
    const QPointer<AppState> self(&state_);
    QFuture<void> tagging = QtConcurrent::run(&workPool(), [tag, paths] {
        // Decided once for the whole selection: with three files of which two carry the tag, the
        // third makes any_of true and the tag is added to all three. Only when all three carry it
        // is it removed.
        if (std::ranges::any_of(paths, [&](const QString& path) { return !finderTags(path).contains(tag); }))
            addFinderTag(tag, paths);
        else
            removeFinderTag(tag, paths);
    });
    co_await tagging;
    // The guard is a local of the coroutine, so it can be asked without going through this or
    // state_, which may be gone after the wait.
    if (self)
        state_.refreshAll();
}

QCoro::Task<> TagCommands::clearTags()
{
    // An empty selection is not refused here: the loop on the pool thread has nothing to do and
    // the refresh follows all the same.
    const QStringList paths = selectedPaths(*state_.pane(state_.activeSide()).activeTab());
    const QPointer<AppState> self(&state_);
    QFuture<void> clearing = QtConcurrent::run(&workPool(), [paths] {
        for (const QString& path : paths)
            setFinderTags({}, path);
    });
    co_await clearing;
    if (self)
        state_.refreshAll();
}

} // namespace tarnwick
