/*
 * Gathers what the command planner needs from the application state. makeContext and folderSummary
 * copy values out of the panes, tabs, disks and sidebar at the moment of the call, so later
 * changes in the window do not reach them. completeForCommand then adds the tool services, which
 * do reach back: its sharer looks up the shelf through a weak pointer whenever it is used.
 */
#include "state/AgentContexts.h"

#include "agent/planner/PhraseClassifiers.h"
#include "capture/clips/BestClips.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "files/clipboard/ClipboardReaders.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "state/settings/SpeechEngineChoice.h"
#include "state/sharing/Sharing.h"
#include "state/sidebar/SidebarLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace tarnwick::Agent {
namespace {

// None both when the pane has no active tab and when that tab shows something other than a plain
// folder.
std::optional<QUrl> plainFolder(const PaneModel& pane)
{
    const TabModel* tab = pane.activeTab();
    return tab ? tab->plainFolderURL() : std::nullopt;
}

// The side facing `side`: the state's other side when `side` is the
// active one, else the active one.
PaneSide otherSide(const AppState& state, PaneSide side)
{
    return side == state.activeSide() ? state.otherSide() : state.activeSide();
}

// The best-parts clipper: the speech engine the settings choose, then the
// clips found and saved.
QCoro::Task<StepResult<QList<QUrl>>> bestParts(QUrl video, int count, double seconds,
                                               std::function<void(QString)> progress,
                                               std::shared_ptr<const CancelFlag> cancel)
{
    // The engine has to be ready before the search starts, because findAndSave takes it over by
    // move.
    auto choosing = clipSpeech(Defaults::standard());
    ClipFinderJob::Speech speech = co_await choosing;
    auto finding = BestClips::findAndSave(video, count, seconds, progress, cancel, std::move(speech));
    co_return co_await finding;
}

} // namespace

Context makeContext(const AppState& state, PaneSide side, const CommandMemory& memory)
{
    // The context is built on the home folder; the pane's own folder goes into current, which can
    // be empty.
    Context context(fileURL(QDir::homePath()));
    const PaneModel& issuing = state.pane(side);
    context.current = plainFolder(issuing);
    if (const TabModel* tab = issuing.activeTab()) {
        for (const FileItem& item : tab->selectedItems())
            context.selection.append(item.url);
    }
    // Outside dual-pane mode the facing pane is not on show, so context.other is left as the
    // constructor made it.
    if (state.dualPane())
        context.other = plainFolder(state.pane(otherSide(state, side)));
    context.lastResult = memory.lastResult;
    context.lastDestination = memory.lastDestination;
    context.lastCommand = memory.lastCommand;
    context.now = state.clock().date();
    context.cloudDisks = state.disks().cloudDisks();
    context.shelfDestination = state.sharing().shareDestination();
    context.places = state.sidebar().favorites() + state.disks().volumes();
    for (const CloudDisks::Disk& disk : state.disks().cloudDisks())
        context.places.append(disk.url);
    // The text lives only within this block; the context receives just what clipboardVideoLink
    // finds in it.
    if (const std::optional<QString> text = Clipboard::pasteboardString())
        context.clipboardLink = clipboardVideoLink(*text);
    return context;
}

FolderSummary folderSummary(const AppState& state, PaneSide side)
{
    FolderSummary summary;
    const TabModel* tab = state.pane(side).activeTab();
    // Without an active tab the summary goes back empty, its other title included.
    if (!tab)
        return summary;
    summary.title = tabTitle(*tab);
    // A folder "Photos" is listed as "Photos/", while a package "Tool.app" keeps its plain name.
    // The selected names below get no slash, so a selected folder is spelled differently in the
    // two lists.
    for (const FileItem& item : tab->fileItems())
        summary.names.append(item.isDirectory && !item.isPackage ? item.name + u'/' : item.name);
    for (const FileItem& item : tab->selectedItems())
        summary.selected.append(item.name);
    if (state.dualPane()) {
        if (const TabModel* facing = state.pane(otherSide(state, side)).activeTab())
            summary.other = tabTitle(*facing);
    }
    return summary;
}

QString tabTitle(const TabModel& tab)
{
    // A virtual listing has a title of its own, which goes before the folder name taken from the
    // URL.
    if (const std::optional<QString>& title = tab.virtualTitle())
        return *title;
    return QFileInfo(tab.url().path()).fileName();
}

ShelfLookup shelfOf(AppState& state)
{
    // The shelf is looked up at each call, so isSharing and the destination are those of that
    // moment and not of the command's start.
    return [weak = QPointer<AppState>(&state)]() -> std::optional<ShareShelf> {
        if (!weak)
            return std::nullopt;
        // The share function can be kept longer than the lookup's result, so it tests the weak
        // pointer again and does nothing once the state is gone.
        auto share = [weak](const QList<QUrl>& files, ShareDestination via) {
            if (weak)
                weak->sharing().shareSelection(files, via);
        };
        return ShareShelf{weak->sharing().isSharing(), weak->sharing().shareDestination(), std::move(share)};
    };
}

void completeForCommand(Context& context, AppState& state, const QString& command, Tools bundle)
{
    // The bundle has to go in first: assigned later, it would overwrite the history, sharer and
    // clipper set below.
    context.tools = std::move(bundle);
    context.tools.shareHistory = state.sharing().shareHistory();
    // The lambda keeps the lookup and not a shelf, so a share that comes late in the command still
    // sees the state as it is then.
    context.tools.sharer = [shelf = shelfOf(state)](QList<QUrl> files, std::optional<ShareDestination> via) {
        return share(std::move(files), via, shelf);
    };
    context.tools.clipper = bestParts;
    context.languages = replyLanguages(command);
}

} // namespace tarnwick::Agent
