/*
 * Opens, reuses and closes tool tabs, and finds the folder tab to go back to from one. A tool tab
 * is a TabModel that carries a ToolTab, which remembers a source tab, where its files came from,
 * and a host tab, the tab it was opened beside. Opening first looks for a tab to reuse and then
 * makes room in a full pane. Closing goes through requestCloseToolTab, which asks before a busy
 * tool is closed, or directly through closeToolTab.
 */
#include "core/panes/PaneModel.h"
#include "state/AppState.h"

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
    // Only one step is taken. When the source tab is gone the tool tab itself is returned, so
    // callers that need a folder tab must test the result.
    if (tab->toolTab() && tab->toolTab()->sourceTab())
        return tab->toolTab()->sourceTab();
    return tab;
}

// The tab openToolTab shows again for the kind and files: one on a visible
// side with these files, else an idle one of the kind; none.
TabModel* reusableToolTab(const AppState& state, ToolTab::Kind kind, const QList<QUrl>& files)
{
    // The first idle tab is only remembered while the search goes on, because a later tab with the
    // same files is the better match.
    TabModel* idle = nullptr;
    for (const PaneSide side : state.visibleSides()) {
        for (TabModel* tab : state.pane(side).tabs()) {
            const ToolTab* tool = tab->toolTab().get();
            if (!tool || tool->kind() != kind)
                continue;
            // The lists must agree in order too. A match is returned even if its tool is busy,
            // since its files need no replacing.
            if (tool->sources() == files)
                return tab;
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
    // The count is raised before use, so marks start at 1. A tool without the property reads as 0
    // and therefore sorts before all marked ones.
    static quint64 opened = 0;
    tool.setProperty(kOpeningOrder, ++opened);
}

TabModel* oldestIdleToolTab(const PaneModel& holder)
{
    TabModel* oldest = nullptr;
    quint64 oldestOrder = 0;
    for (TabModel* tab : holder.tabs()) {
        const ToolTab* tool = tab->toolTab().get();
        if (!tool || tool->busy())
            continue;
        const quint64 order = tool->property(kOpeningOrder).toULongLong();
        // The null test lets the first candidate in whatever its mark. Among equal marks the
        // leftmost tab stays, as the comparison is strict.
        if (!oldest || order < oldestOrder) {
            oldest = tab;
            oldestOrder = order;
        }
    }
    return oldest;
}

} // namespace

std::optional<PaneSide> AppState::sideHolding(const TabModel* tab) const
{
    for (const PaneSide side : PaneSide::allCases) {
        if (pane(side).tabs().contains(tab))
            return side;
    }
    return std::nullopt;
}

bool AppState::openToolTab(ToolTab::Kind kind, const std::optional<QList<QUrl>>& sources,
                           std::optional<PaneSide> side)
{
    TabModel* origin = pane(activeSide_).activeTab();
    const std::optional<std::pair<QUrl, QUrl>> pair = kind.isPair() ? comparePair_ : std::nullopt;
    // The first source that applies wins: the caller's list, even an empty one, then the stored
    // pair, then the editor's image, then the files of the active tool, and last the selection of
    // the active folder tab.
    QList<QUrl> files;
    if (sources)
        files = *sources;
    else if (pair)
        files = {pair->first, pair->second};
    else if (kind == ToolTab::Kind::editImage && editorTarget_)
        files = {*editorTarget_};
    else if (origin->toolTab())
        files = origin->toolTab()->sources();
    else
        files = selectedFiles(*origin);
    if (files.isEmpty() && kind.takesFiles())
        return false;

    // A tool already open comes forward instead of opening again; an idle
    // one of the kind takes the new files.
    if (TabModel* open = reusableToolTab(*this, kind, files)) {
        ToolTab& tool = *open->toolTab();
        // Tools that already have these files keep them, which leaves a busy one undisturbed.
        // Where the files differ, reusableToolTab has made sure that the tool is idle.
        if (tool.sources() != files)
            tool.setSources(files, sourceOf(origin));
        tool.setPair(pair);
        // The tab was found on a visible side, so a holder exists. The side argument plays no part
        // when a tab is reused.
        const PaneSide holder = *sideHolding(open);
        pane(holder).setActiveIndex(int(pane(holder).tabs().indexOf(open)));
        setActiveSide(holder);
        return true;
    }

    // Noted now because setActiveSide below may change it.
    const PaneSide sourceSide = activeSide_;
    const PaneSide target = side ? *side : dualPane_ ? otherSide() : activeSide_;
    PaneModel& targetPane = pane(target);
    // A full pane makes room by closing its oldest idle tool tab; only a
    // pane of folder tabs and busy tools refuses.
    if (targetPane.tabs().size() >= PaneModel::kMostTabs) {
        if (TabModel* oldest = oldestIdleToolTab(targetPane))
            closeToolTab(oldest);
    }
    // Asked again after the attempt to make room, since there may have been no idle tool to close.
    if (!targetPane.admitsTab())
        return false;
    // Read only after a tab may have been closed, as that can change the active tab. A tool opened
    // beside another tool takes over that tool's host, so closing it leads back to the same tab.
    TabModel* host = targetPane.activeTab();
    if (host->toolTab() && host->toolTab()->hostTab())
        host = host->toolTab()->hostTab();

    auto* tab = new TabModel(host->url(), &targetPane);
    auto tool = std::make_shared<ToolTab>(kind, files, sourceOf(origin), sourceSide);
    markOpened(*tool);
    tool->setHostTab(host);
    tab->setToolTab(tool);
    tool->setPair(pair);
    // Tool, host and pair are in place before the pane lists the tab, so it never appears there as
    // an ordinary folder tab.
    targetPane.insertAfterActive(tab);
    setActiveSide(target);
    return true;
}

bool AppState::openTool(ToolTab::Kind kind, const QString& query)
{
    const QString text = query.trimmed();
    // Taken before the search, which changes the active tab and side when it finds something.
    TabModel* origin = sourceOf(pane(activeSide_).activeTab());
    for (const PaneSide side : visibleSides()) {
        PaneModel& sidePane = pane(side);
        for (qsizetype index = 0; index < sidePane.tabs().size(); ++index) {
            TabModel* tab = sidePane.tabs()[index];
            ToolTab* tool = tab->toolTab().get();
            // Only the kind counts here, not the files or whether the tool is busy; the first
            // match on a visible side comes forward.
            if (!tool || tool->kind() != kind)
                continue;
            sidePane.setActiveIndex(int(index));
            setActiveSide(side);
            // A file search is pointed at the folder tab the user came from, while other kinds
            // keep their source. The tool test skips an origin that is itself a tool tab whose
            // source is gone.
            if (kind == ToolTab::Kind::findFiles && !origin->toolTab()
                && tool->sourceTab() != origin) {
                tool->setSourceTab(origin);
                // The host moves along only within the same pane, because closeToolTab returns to
                // a host only if the tool's own pane holds it.
                if (sidePane.tabs().contains(origin))
                    tool->setHostTab(origin);
            }
            tool->seed(text);
            return true;
        }
    }
    if (ToolTab::toolsAsTabs(defaults_)) {
        if (!openToolTab(kind))
            return false;
        // This relies on openToolTab leaving the tool's tab active on the active side, both for a
        // reused and for a new tab.
        pane(activeSide_).activeTab()->toolTab()->seed(text);
        return true;
    }
    // Set before the sheet, so it is there when the sheet opens. An empty text clears a seed left
    // from an earlier call.
    setPendingToolSeed(text.isEmpty() ? std::nullopt : std::optional<ToolTab::Seed>({kind, text}));
    setSheet(kind.sheet());
    return true;
}

void AppState::requestCloseToolTab(TabModel* tab)
{
    if (!tab || !tab->toolTab())
        return;
    ToolTab& tool = *tab->toolTab();
    if (!tool.busy()) {
        closeToolTab(tab);
        return;
    }
    // A busy tool is brought to the front first, so that its question is seen; nothing is closed
    // here.
    for (const PaneSide side : PaneSide::allCases) {
        PaneModel& sidePane = pane(side);
        const qsizetype index = sidePane.tabs().indexOf(tab);
        if (index < 0)
            continue;
        sidePane.setActiveIndex(int(index));
        setActiveSide(side);
    }
    tool.setConfirmClose(true);
}

void AppState::closeToolTab(TabModel* tab)
{
    const std::optional<PaneSide> side = sideHolding(tab);
    if (!side)
        return;
    PaneModel& holder = pane(*side);
    const QList<TabModel*>& tabs = holder.tabs();
    TabModel* host = tab->toolTab() ? tab->toolTab()->hostTab() : nullptr;
    const int active = holder.activeIndex();
    // The active tab is kept as a pointer because the removal shifts the indexes behind the closed
    // tab.
    TabModel* previous = active >= 0 && active < tabs.size() ? tabs[active] : nullptr;
    const QUrl fallback = host ? host->url() : tab->url();
    const int index = int(tabs.indexOf(tab));
    holder.removeTab(index, fallback);
    // The tab that was active stays active unless it is the closed one; then the host follows,
    // then the left neighbour. Closing index 3 of five tabs leaves four and gives min(3, 2) = 2;
    // closing index 0 gives 0.
    if (previous && previous != tab && holder.tabs().contains(previous))
        holder.setActiveIndex(int(holder.tabs().indexOf(previous)));
    else if (host && holder.tabs().contains(host))
        holder.setActiveIndex(int(holder.tabs().indexOf(host)));
    else
        holder.setActiveIndex(std::min(int(holder.tabs().size()) - 1, std::max(index - 1, 0)));
}

void AppState::closeOtherTabs(PaneModel& pane, TabModel* keeping)
{
    // A copy, since closing changes the pane's own list. Folder tabs go first and tools second, so
    // a busy tool that comes forward with its question is not followed by more folder tabs
    // closing.
    QList<TabModel*> others = pane.tabs();
    others.removeAll(keeping);
    // Pointers, not ids, for the tool tabs: a closed folder tab is deleted
    // only later, so every pointer of the list stays valid meanwhile.
    for (TabModel* tab : others) {
        if (!tab->toolTab())
            pane.closeTab(tab->id());
    }
    for (TabModel* tab : others) {
        if (tab->toolTab())
            requestCloseToolTab(tab);
    }
}

// Closes the tool and returns the folder tab to go on in, or null if the tool is in no pane or no
// folder tab can be had. It does not ask, even if the tool is busy.
TabModel* AppState::finishToolTab(ToolTab* tool)
{
    std::optional<PaneSide> side;
    TabModel* toolTab = nullptr;
    for (const PaneSide each : PaneSide::allCases) {
        for (TabModel* tab : pane(each).tabs()) {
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
    PaneModel& holder = pane(*side);
    TabModel* host = tool->hostTab();
    // The host serves only while it is in the same pane and is a folder tab itself.
    TabModel* result = host && holder.tabs().contains(host) && !host->toolTab() ? host : nullptr;
    const QUrl folder = host ? host->url() : toolTab->url();
    // The tabs from before the closing are noted so that a folder tab which the removal adds can
    // be told from the old ones and used instead of opening another.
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
            if (!holder.activeTab()->toolTab())
                result = holder.activeTab();
        }
    }
    if (!result)
        return nullptr;
    // Focus moves only to a side that is on screen, and not while the font manager is shown; the
    // tab is returned either way.
    if (!showFontManager_ && int(*side) < paneCount_)
        setActiveSide(*side);
    return result;
}

// Unlike finishToolTab this leaves the tool open. It picks the host, else the first folder tab of
// the pane, else a new tab if there is room; a full pane holding only tools gives null.
TabModel* AppState::browsingTab(const ToolTab& tool)
{
    std::optional<PaneSide> side;
    for (const PaneSide each : PaneSide::allCases) {
        const QList<TabModel*>& tabs = pane(each).tabs();
        if (std::any_of(tabs.cbegin(), tabs.cend(), [&](TabModel* tab) { return tab->toolTab().get() == &tool; })) {
            side = each;
            break;
        }
    }
    if (!side)
        return nullptr;
    PaneModel& holder = pane(*side);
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
        holder.setActiveIndex(int(holder.tabs().indexOf(picked)));
    } else if (holder.tabs().size() < PaneModel::kMostTabs) {
        holder.openTab();
        if (!holder.activeTab()->toolTab())
            picked = holder.activeTab();
    }
    if (!picked)
        return nullptr;
    if (!showFontManager_ && visibleSides().contains(*side))
        setActiveSide(*side);
    return picked;
}

} // namespace tarnwick
