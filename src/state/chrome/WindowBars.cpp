/*
 * Keeps what the window's header, bars, launcher and command-line panel show. Each setter hands
 * its field, the new value and the matching signal to storeObserved and does nothing else, so a
 * plain setter call never saves. The two launcher edits go a step further: they work out a new
 * list, pass it through the setters and only then call save() on the application state.
 */
#include "state/chrome/WindowBars.h"

#include "state/AppState.h"

#include "actions/shell/CommandSession.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/files/FileItem.h"
#include "core/jobs/OperationProgress.h"
#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "core/theme/Appearance.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "search/files/FileSearchRunner.h"
#include "state/InsertingURLs.h"
#include "state/SavedFolders.h"
#include "state/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <chrono>
#include <utility>

namespace tarnwick {

WindowBars::WindowBars(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void WindowBars::setHeaderHidden(const QSet<HeaderElement>& value)
{
    // Sets compare by content, so the same elements put in by another order count as no change.
    storeObserved(this, headerHidden_, value, &WindowBars::headerHiddenChanged);
}

void WindowBars::setHeaderFieldMode(HeaderFieldMode value)
{
    storeObserved(this, headerFieldMode_, value, &WindowBars::headerFieldModeChanged);
}

void WindowBars::setHeaderQuery(const QString& value)
{
    storeObserved(this, headerQuery_, value, &WindowBars::headerQueryChanged);
}

void WindowBars::setHeaderFitsControls(bool value)
{
    storeObserved(this, headerFitsControls_, value, &WindowBars::headerFitsControlsChanged);
}

void WindowBars::setShowFunctionBar(bool value)
{
    storeObserved(this, showFunctionBar_, value, &WindowBars::showFunctionBarChanged);
}

void WindowBars::setShowPaneFilter(bool value)
{
    storeObserved(this, showPaneFilter_, value, &WindowBars::showPaneFilterChanged);
}

void WindowBars::setShowLauncher(bool value)
{
    storeObserved(this, showLauncher_, value, &WindowBars::showLauncherChanged);
}

void WindowBars::setLauncherItems(const QList<QUrl>& value)
{
    // Lists compare by position too, so swapping two items is a change. This alone neither shows
    // the launcher nor saves; addLauncherItems does both.
    storeObserved(this, launcherItems_, value, &WindowBars::launcherItemsChanged);
}

void WindowBars::setQuickButtons(const QStringList& value)
{
    storeObserved(this, quickButtons_, value, &WindowBars::quickButtonsChanged);
}

void WindowBars::setShowSystemMonitor(bool value)
{
    storeObserved(this, showSystemMonitor_, value, &WindowBars::showSystemMonitorChanged);
}

void WindowBars::setMonitorStripItems(const QSet<MonitorStripItem>& value)
{
    storeObserved(this, monitorStripItems_, value, &WindowBars::monitorStripItemsChanged);
}

void WindowBars::setMonitorCards(const QSet<MonitorCard>& value)
{
    storeObserved(this, monitorCards_, value, &WindowBars::monitorCardsChanged);
}

void WindowBars::setShowFontManager(bool value)
{
    storeObserved(this, showFontManager_, value, &WindowBars::showFontManagerChanged);
}

void WindowBars::setSearchFocusRequest(int value)
{
    // A request has to pass a number other than the stored one, such as the current value plus
    // one; passing 3 while 3 is stored signals nothing.
    storeObserved(this, searchFocusRequest_, value, &WindowBars::searchFocusRequestChanged);
}

void WindowBars::setPendingToolSeed(const std::optional<ToolTab::Seed>& value)
{
    // An empty optional clears the seed, and clearing a held one is itself a change.
    storeObserved(this, pendingToolSeed_, value, &WindowBars::pendingToolSeedChanged);
}

void WindowBars::setShowCommandLine(bool value)
{
    storeObserved(this, showCommandLine_, value, &WindowBars::showCommandLineChanged);
}

void WindowBars::setCommandPanelHeight(double value)
{
    storeObserved(this, commandPanelHeight_, value, &WindowBars::commandPanelHeightChanged);
}

void WindowBars::setCommandHistory(const QStringList& value)
{
    storeObserved(this, commandHistory_, value, &WindowBars::commandHistoryChanged);
}

void WindowBars::addLauncherItems(const QList<QUrl>& urls, qsizetype index)
{
    const QList<QUrl> items = insertingURLs(urls, launcherItems_, index);
    // Covers order as well as content: a drop that leaves the list as it was ends here, so a
    // hidden launcher stays hidden.
    if (items == launcherItems_)
        return;
    // Both fields are set before save(), so the state it finds already has the new items and the
    // shown launcher.
    setLauncherItems(items);
    setShowLauncher(true);
    state_.save();
}

void WindowBars::removeLauncherItem(const QUrl& url)
{
    // The shorter list is built apart from the field, since storeObserved needs the old value
    // intact to see a difference.
    setLauncherItems(withoutPath(launcherItems_, url));
    state_.save();
}

} // namespace tarnwick
