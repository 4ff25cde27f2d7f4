/*
 * Opens, finds, reuses and closes the tabs that hold a tool, and starts the entries of the tool
 * list. A tool tab remembers a source tab, where its files came from, and a host tab, the folder
 * tab beside which it stands and to which closing may return. Opening first looks for a tab of the
 * same kind to bring forward and makes a new one only if none fits. Closing runs through
 * closeToolTab, which picks the next active tab; a busy tool reaches it by request only after a
 * confirmation. Callers rely on the active side and active tab being set when a method returns.
 */
#include "core/panes/PaneModel.h"
#include "state/archives/ArchiveCommands.h"
#include "state/chrome/WindowBars.h"
#include "state/panes/PaneCommands.h"
#include "state/tools/ToolTabs.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveCreation.h"
#include "actions/shell/CommandSession.h"
#include "actions/tools/AllTools.h"
#include "actions/tools/ToolTests.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "platform/Error.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/recording/RecordingSequence.h"
#include "state/selection/SelectionCommands.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QSet>

#include <algorithm>

namespace tarnwick {
namespace {

// The selection in display order, the parent row left out.
QList<QUrl> selectedFiles(const TabModel& tab)
{
    QList<QUrl> urls;
    for (const FileItem& item : tab.selectedItems())
        urls.append(item.url);
    return urls;
}

// The source tab a new tool takes from a tab: the tab itself, or, for a
// tool tab, the folder tab its tool came from while that still exists.
TabModel* sourceOf(TabModel* tab)
{
    // Taking the earlier source keeps a chain of tools tied to a folder tab: a tool opened from a
    // tool that came from folder tab A gets A as its source, too.
    if (tab->toolTab() && tab->toolTab()->sourceTab())
        return tab->toolTab()->sourceTab();
    return tab;
}

// The tab openToolTab shows again for the kind and files: one on a visible
// side with these files, else an idle one of the kind; none.
TabModel* reusableToolTab(const AppState& state, ToolTab::Kind kind, const QList<QUrl>& files)
{
    TabModel* idle = nullptr;
    for (const PaneSide side : state.visibleSides()) {
        for (TabModel* tab : state.pane(side).tabs()) {
            const ToolTab* tool = tab->toolTab().get();
            if (!tool || tool->kind() != kind)
                continue;
            // An exact match in files, order included, wins at once, even when that tool is busy,
            // as nothing in it is replaced.
            if (tool->sources() == files)
                return tab;
            // Only the first idle tab is remembered, and the search goes on, because a later tab
            // may still match the files exactly.
            if (!idle && !tool->busy())
                idle = tab;
        }
    }
    return idle;
}

// When a tool tab was opened, kept on its tool: the lower, the older. A tool
// made elsewhere counts as the oldest.
const char* const kOpeningOrder = "tarnwickOpeningOrder";

void markOpened(ToolTab& tool)
{
    // Counts up for the whole run and across both panes. The first tool gets 1, so a tool without
    // the property, which reads as 0, sorts before every marked one.
    static quint64 opened = 0;
    tool.setProperty(kOpeningOrder, ++opened);
}

TabModel* oldestIdleToolTab(const PaneModel& holder)
{
    TabModel* oldest = nullptr;
    quint64 oldestOrder = 0;
    for (TabModel* tab : holder.tabs()) {
        const ToolTab* tool = tab->toolTab().get();
        // Busy tools are passed over, so making room never ends running work.
        if (!tool || tool->busy())
            continue;
        const quint64 order = tool->property(kOpeningOrder).toULongLong();
        // The comparison is strict, so of two unmarked tools, both 0, the one further left is
        // chosen.
        if (!oldest || order < oldestOrder) {
            oldest = tab;
            oldestOrder = order;
        }
    }
    return oldest;
}

} // namespace

ToolTabs::ToolTabs(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

bool ToolTabs::openToolTab(ToolTab::Kind kind, const std::optional<QList<QUrl>>& sources,
                           std::optional<PaneSide> side)
{
    TabModel* origin = state_.pane(state_.activeSide()).activeTab();
    // Asked only for kinds that compare two files; for others the pair stays empty and clears any
    // pair left on a reused tool.
    const std::optional<std::pair<QUrl, QUrl>> pair = kind.isPair() ? state_.comparePair() : std::nullopt;
    QList<QUrl> files;
    // The first source that applies wins: files given by the caller, the compare pair, the image
    // editor's target, the files of the tool tab in front, and last the selection. A given empty
    // list counts as given and keeps the selection out.
    if (sources)
        files = *sources;
    else if (pair)
        files = {pair->first, pair->second};
    else if (kind == ToolTab::Kind::editImage && state_.editorTarget())
        files = {*state_.editorTarget()};
    else if (origin->toolTab())
        files = origin->toolTab()->sources();
    else
        files = selectedFiles(*origin);
    if (files.isEmpty() && kind.takesFiles())
        return false;

    // A tool already open comes forward instead of opening again; an idle
    // one of the kind takes the new files.
    if (TabModel* open = reusableToolTab(state_, kind, files)) {
        ToolTab& tool = *open->toolTab();
        // With the same files the tool is left alone and only comes forward, keeping its source
        // tab.
        if (tool.sources() != files)
            tool.setSources(files, sourceOf(origin));
        tool.setPair(pair);
        // The tab comes forward on the side where it already is; the side asked for by the caller
        // matters only for a new tab.
        const PaneSide holder = *state_.sideHolding(open);
        state_.pane(holder).setActiveIndex(int(state_.pane(holder).tabs().indexOf(open)));
        state_.setActiveSide(holder);
        return true;
    }

    // Noted before the active side moves to the target, as the tool is to remember where it was
    // opened from.
    const PaneSide sourceSide = state_.activeSide();
    // An explicit side goes first; otherwise two panes put the tool opposite its files, and a
    // single pane takes it itself.
    const PaneSide target = side ? *side : state_.dualPane() ? state_.otherSide() : state_.activeSide();
    PaneModel& targetPane = state_.pane(target);
    // A full pane makes room by closing its oldest idle tool tab; only a
    // pane of folder tabs and busy tools refuses.
    if (targetPane.tabs().size() >= PaneModel::kMostTabs) {
        if (TabModel* oldest = oldestIdleToolTab(targetPane))
            closeToolTab(oldest);
    }
    // Asked after the attempt to make room, so a pane that just closed an idle tool can pass.
    if (!targetPane.admitsTab())
        return false;
    TabModel* host = targetPane.activeTab();
    // A tool opened while another tool is in front shares that tool's host, so that closing either
    // can lead back to the folder tab instead of to a tool.
    if (host->toolTab() && host->toolTab()->hostTab())
        host = host->toolTab()->hostTab();

    // The new tab takes the host's folder, which closeToolTab later uses as the fallback when the
    // host is gone.
    auto* tab = new TabModel(host->url(), &targetPane);
    auto tool = std::make_shared<ToolTab>(kind, files, sourceOf(origin), sourceSide);
    markOpened(*tool);
    tool->setHostTab(host);
    tab->setToolTab(tool);
    tool->setPair(pair);
    targetPane.insertAfterActive(tab);
    state_.setActiveSide(target);
    return true;
}

// Matches by kind alone, whatever the files and even when the tool is busy, because it only brings
// the tool forward and seeds it with the query.
bool ToolTabs::openTool(ToolTab::Kind kind, const QString& query)
{
    const QString text = query.trimmed();
    // Read before the loop changes the active side and tab; afterwards the active tab could be the
    // tool itself.
    TabModel* origin = sourceOf(state_.pane(state_.activeSide()).activeTab());
    for (const PaneSide side : state_.visibleSides()) {
        PaneModel& sidePane = state_.pane(side);
        for (qsizetype index = 0; index < sidePane.tabs().size(); ++index) {
            TabModel* tab = sidePane.tabs()[index];
            ToolTab* tool = tab->toolTab().get();
            if (!tool || tool->kind() != kind)
                continue;
            sidePane.setActiveIndex(int(index));
            state_.setActiveSide(side);
            // A file search follows the folder tab the user came from. Origin can still be a tool
            // tab when its source is gone, and then the old source stays.
            if (kind == ToolTab::Kind::findFiles && !origin->toolTab()
                && tool->sourceTab() != origin) {
                tool->setSourceTab(origin);
                // The host moves only within one pane, since closing looks for the host among the
                // tabs of the tool's own pane.
                if (sidePane.tabs().contains(origin))
                    tool->setHostTab(origin);
            }
            tool->seed(text);
            return true;
        }
    }
    if (ToolTab::toolsAsTabs(state_.d())) {
        if (!openToolTab(kind))
            return false;
        // Depends on openToolTab leaving the tool's tab active on the active side, both when it
        // reuses a tab and when it adds one.
        state_.pane(state_.activeSide()).activeTab()->toolTab()->seed(text);
        return true;
    }
    // Stored before the sheet is set, so the text is there once the sheet appears. A query of
    // blanks only is empty after trimming and clears a seed left from earlier.
    state_.bars().setPendingToolSeed(text.isEmpty() ? std::nullopt : std::optional<ToolTab::Seed>({kind, text}));
    state_.setSheet(kind.sheet());
    return true;
}

// An idle tool closes at once. A busy one is brought to the front first, so that the question it
// then asks is seen on the tab it concerns.
void ToolTabs::requestCloseToolTab(TabModel* tab)
{
    if (!tab || !tab->toolTab())
        return;
    ToolTab& tool = *tab->toolTab();
    if (!tool.busy()) {
        closeToolTab(tab);
        return;
    }
    // Goes through all sides, not just the visible ones, as the tab may sit in a pane that is
    // currently hidden.
    for (const PaneSide side : PaneSide::allCases) {
        PaneModel& sidePane = state_.pane(side);
        const qsizetype index = sidePane.tabs().indexOf(tab);
        if (index < 0)
            continue;
        sidePane.setActiveIndex(int(index));
        state_.setActiveSide(side);
    }
    tool.setConfirmClose(true);
}

void ToolTabs::closeToolTab(TabModel* tab)
{
    const std::optional<PaneSide> side = state_.sideHolding(tab);
    if (!side)
        return;
    PaneModel& holder = state_.pane(*side);
    const QList<TabModel*>& tabs = holder.tabs();
    // Host, active tab and fallback folder are read before the removal, which changes the pane's
    // list and its active index.
    TabModel* host = tab->toolTab() ? tab->toolTab()->hostTab() : nullptr;
    const int active = holder.activeIndex();
    TabModel* previous = active >= 0 && active < tabs.size() ? tabs[active] : nullptr;
    const QUrl fallback = host ? host->url() : tab->url();
    const int index = int(tabs.indexOf(tab));
    holder.removeTab(index, fallback);
    // The tab the user was on stays active when some other tab is closed. If the closed tab was
    // the active one, its host follows, and failing that a neighbour. The contains checks compare
    // pointers only, without reading from a tab that may be gone.
    if (previous && previous != tab && holder.tabs().contains(previous))
        holder.setActiveIndex(int(holder.tabs().indexOf(previous)));
    else if (host && holder.tabs().contains(host))
        holder.setActiveIndex(int(holder.tabs().indexOf(host)));
    else
        holder.setActiveIndex(std::min(int(holder.tabs().size()) - 1, std::max(index - 1, 0)));
}

void ToolTabs::closeOtherTabs(PaneModel& pane, TabModel* keeping)
{
    // A copy, because closing tabs changes the pane's own list during the loops.
    QList<TabModel*> others = pane.tabs();
    others.removeAll(keeping);
    // Pointers, not ids, for the tool tabs: a closed folder tab is deleted
    // only later, so every pointer of the list stays valid meanwhile.
    for (TabModel* tab : others) {
        if (!tab->toolTab())
            pane.closeTab(tab->id());
    }
    // Tools go through the request, so idle ones close and busy ones stay and ask. With several
    // busy ones, each asks and the last of them ends up in front.
    for (TabModel* tab : others) {
        if (tab->toolTab())
            requestCloseToolTab(tab);
    }
}

// Closes the tool's tab and returns a folder tab of the same pane to go on in: the host, else a
// folder tab that appeared during the closing, else a newly opened one. Null means that the tool
// is in no pane or that no folder tab could be had.
TabModel* ToolTabs::finishToolTab(ToolTab* tool)
{
    std::optional<PaneSide> side;
    TabModel* toolTab = nullptr;
    for (const PaneSide each : PaneSide::allCases) {
        for (TabModel* tab : state_.pane(each).tabs()) {
            if (tab->toolTab().get() == tool) {
                side = each;
                toolTab = tab;
                break;
            }
        }
        if (side)
            break;
    }
    if (!side)
        return nullptr;
    PaneModel& holder = state_.pane(*side);
    TabModel* host = tool->hostTab();
    // The host counts only while it is in the same pane and still a folder tab; a host that became
    // a tool tab is no place to browse.
    TabModel* result = host && holder.tabs().contains(host) && !host->toolTab() ? host : nullptr;
    const QUrl folder = host ? host->url() : toolTab->url();
    // Taken before the closing, so that a tab the pane adds when it loses its last one can be told
    // from those already there.
    const QSet<TabModel*> before(holder.tabs().cbegin(), holder.tabs().cend());
    closeToolTab(toolTab);
    if (result) {
        holder.setActiveIndex(int(holder.tabs().indexOf(result)));
    } else {
        const auto added = std::find_if(holder.tabs().cbegin(), holder.tabs().cend(), [&](TabModel* tab) {
            return !before.contains(tab) && !tab->toolTab();
        });
        if (added != holder.tabs().cend()) {
            result = *added;
            holder.setActiveIndex(int(added - holder.tabs().cbegin()));
        } else if (holder.tabs().size() < PaneModel::kMostTabs) {
            holder.openTab(folder);
            // Checked rather than assumed: if the tab in front is still a tool, null is returned
            // instead of handing a tool tab to a caller that wants a folder.
            if (!holder.activeTab()->toolTab())
                result = holder.activeTab();
        }
    }
    if (!result)
        return nullptr;
    // The side becomes active only if it is shown and the font manager is not: side number 1 with
    // one pane fails at 1 < 1. The folder tab is returned either way.
    if (!state_.bars().showFontManager() && int(*side) < state_.paneCount())
        state_.setActiveSide(*side);
    return result;
}

// Finds a folder tab beside a tool that stays open, unlike finishToolTab. The host is preferred,
// then the leftmost folder tab of the pane, then a new tab if the pane has room.
TabModel* ToolTabs::browsingTab(const ToolTab& tool)
{
    std::optional<PaneSide> side;
    for (const PaneSide each : PaneSide::allCases) {
        const QList<TabModel*>& tabs = state_.pane(each).tabs();
        if (std::any_of(tabs.cbegin(), tabs.cend(), [&](TabModel* tab) { return tab->toolTab().get() == &tool; })) {
            side = each;
            break;
        }
    }
    if (!side)
        return nullptr;
    PaneModel& holder = state_.pane(*side);
    TabModel* picked = nullptr;
    if (TabModel* host = tool.hostTab(); host && holder.tabs().contains(host))
        picked = host;
    if (!picked) {
        const auto folder = std::find_if(holder.tabs().cbegin(), holder.tabs().cend(),
                                         [](TabModel* tab) { return !tab->toolTab(); });
        if (folder != holder.tabs().cend())
            picked = *folder;
    }
    if (picked) {
        // Makes the picked tab the front one of its pane even when that pane is hidden; only the
        // switch of the active side below depends on visibility.
        holder.setActiveIndex(int(holder.tabs().indexOf(picked)));
    } else if (holder.tabs().size() < PaneModel::kMostTabs) {
        holder.openTab();
        if (!holder.activeTab()->toolTab())
            picked = holder.activeTab();
    }
    if (!picked)
        return nullptr;
    if (!state_.bars().showFontManager() && state_.visibleSides().contains(*side))
        state_.setActiveSide(*side);
    return picked;
}

bool ToolTabs::isToolReady(const AllTools::Item& item, const QList<QUrl>& urls) const
{
    // An entry without a condition can be run at any time.
    if (!item.ready)
        return true;
    // These two depend on the state of the application and not on the URLs, so they are answered
    // before the file tests.
    switch (*item.ready) {
    case AllTools::Readiness::comparePair: return state_.selection().filesToCompare().has_value();
    case AllTools::Readiness::recorderIdle: return state_.recorder().canStart();
    default: break;
    }
    // Captured by value in the test below, so the placeholders live as long as the function that
    // asks them.
    const std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = state_.cloudPlaceholders();
    // The readiness is asked on the main thread as the selection changes:
    // whether a URL is a folder comes from the rows the panes list, where
    // the selection and a tool's sources were picked.
    const auto listedFolder = [this](const QUrl& url) {
        // The active side is asked first. A URL listed in neither active tab counts as no folder,
        // so a disk is never asked here.
        for (const PaneSide side : {state_.activeSide(), state_.otherSide()}) {
            if (const FileItem* row = state_.pane(side).activeTab()->displayItem(url))
                return row->isDirectory;
        }
        return false;
    };
    return ToolTests::passes(
        *item.ready, urls, [placeholders](const QUrl& url) { return placeholders->isDataless(url); }, listedFolder);
}

void ToolTabs::runTool(const AllTools::Item& item)
{
    using A = AllTools::Action;
    switch (item.run) {
    case A::sheet:
        // A sheet entry that names no sheet does nothing.
        if (item.sheet)
            state_.setSheet(*item.sheet);
        return;
    case A::findDuplicates: state_.paneCommands().findDuplicates(); return;
    case A::sizeMap: state_.paneCommands().showSizeMap(); return;
    case A::journal: state_.selection().showJournal(); return;
    case A::compareFiles: state_.selection().compareFiles(); return;
    case A::visualDiff: state_.selection().visualDiff(); return;
    case A::editImage: state_.selection().editImage(); return;
    case A::fontManager: state_.bars().setShowFontManager(true); return;
    case A::playSequence: state_.selection().playSequence(); return;
    case A::zip: state_.archives().compressToZIP(); return;
    case A::extractHere: state_.archives().extractHere(); return;
    // The empty list is passed on purpose: left out, openToolTab would fill the tab with the
    // selection or the files of the tool in front.
    case A::allTools: openToolTab(ToolTab::Kind::allTools, QList<QUrl>{}); return;
    case A::ask: state_.selection().askAssistant(); return;
    // Windows and choosers of the views (ToolLauncher starts them).
    case A::slideshow:
    case A::syncFolder: return;
    // The video is taken from the selection, a ".ts" read off the window.
    case A::studio: state_.recording().openStudioFromSelection(); return;
    case A::recordRegion: state_.recording().recordScreen(RecordMode::region); return;
    case A::recordWindow: state_.recording().recordScreen(RecordMode::window); return;
    case A::recordFullScreen: state_.recording().recordScreen(RecordMode::screen); return;
    // Its tool comes with its subsystem (screenshots).
    case A::captureRegion: return;
    }
}

} // namespace tarnwick
