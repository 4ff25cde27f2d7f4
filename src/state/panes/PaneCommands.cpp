// Commands on the panes as a whole: Go to Folder, Match Other Pane, Swap
// Panes, and the duplicates and size-map tools opened on the selection.

#include "state/panes/PaneCommands.h"

#include "state/AppState.h"

#include "actions/opening/OpeningPlan.h"
#include "core/fileops/FolderQuestion.h"
#include "core/panes/PaneModel.h"
#include "platform/text/Localization.h"
#include "state/tools/ToolTabs.h"

#include <QPointer>

#include <algorithm>
#include <span>

namespace tarnwick {
namespace {

// The folders a tool launch works on: the given URLs, else the tab's
// selected folders without the parent row; packages and files never count.
QList<QUrl> folderSources(const std::optional<QList<QUrl>>& urls, const TabModel& tab)
{
    QList<QUrl> candidates;
    // A given but empty list does not fall back to the selection: it yields no folders, and the
    // callers then use the tab's own folder.
    if (urls) {
        candidates = *urls;
    } else {
        for (const FileItem& item : tab.selectedItems()) {
            if (item.isDirectory && !item.isParentLink)
                candidates.append(item.url);
        }
    }
    QList<QUrl> folders;
    // The filter also runs over the tab's selection, because isDirectory alone would let packages
    // through. The order of the candidates is kept.
    std::ranges::copy_if(candidates, std::back_inserter(folders), Opening::isFolderURL);
    return folders;
}

} // namespace

PaneCommands::PaneCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

QCoro::Task<> PaneCommands::goToFolder()
{
    const QPointer<AppState> self(&state_);
    QCoro::Task<std::optional<QUrl>> choosing = state_.prompter().ask(
        FileOps::FolderQuestion{state_.pane(state_.activeSide()).activeTab()->url(), localized("Go")});
    const std::optional<QUrl> chosen = co_await choosing;
    // The state may be gone after the wait, so the pointer is tested before state_ is used again.
    if (!self || !chosen)
        co_return;
    // The active tab is looked up afresh: the user may have changed side or tab while the chooser
    // was open, and the folder goes to the tab active now.
    state_.pane(state_.activeSide()).activeTab()->navigate(*chosen, true);
}

void PaneCommands::matchOtherPane()
{
    const QUrl folder = state_.pane(state_.activeSide()).activeTab()->url();
    state_.pane(state_.otherSide()).activeTab()->navigate(folder, true);
}

void PaneCommands::swapPanes()
{
    TabModel& active = *state_.pane(state_.activeSide()).activeTab();
    TabModel& other = *state_.pane(state_.otherSide()).activeTab();
    // Both folders are copied before either tab moves. With the tabs on /a and /b, reading the
    // first tab's URL after its navigation could give /b, and the other tab would be sent to the
    // folder it already shows.
    const QUrl activeFolder = active.url();
    const QUrl otherFolder = other.url();
    active.navigate(otherFolder, true);
    other.navigate(activeFolder, true);
}

void PaneCommands::findDuplicates(const std::optional<QList<QUrl>>& urls)
{
    TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    QList<QUrl> sources = folderSources(urls, tab);
    // With no folder to work on, the search covers the folder the tab is showing.
    if (sources.isEmpty())
        sources = {tab.url()};
    state_.setActiveSide(state_.sideHolding(&tab).value_or(state_.activeSide()));
    if (!state_.dualPane())
        state_.setDualPane(true);
    state_.toolTabs().openToolTab(ToolTab::Kind::duplicates, sources);
}

void PaneCommands::showSizeMap(const std::optional<QList<QUrl>>& urls, TabModel* given)
{
    TabModel& tab = given ? *given : *state_.pane(state_.activeSide()).activeTab();
    const QList<QUrl> sources = folderSources(urls, tab);
    // Only a single folder is taken as the target. With two or more selected, as with none, the
    // map shows the tab's own folder.
    const QUrl target = sources.size() == 1 ? sources.first() : tab.url();
    // The side is settled before dual-pane mode may change. A tab found in no pane counts as being
    // on the active side.
    const PaneSide side = state_.sideHolding(&tab).value_or(state_.activeSide());
    if (!state_.dualPane())
        state_.setDualPane(true);
    state_.setActiveSide(side);
    if (ToolTab::toolsAsTabs(state_.d())) {
        state_.toolTabs().openToolTab(ToolTab::Kind::sizeMap, QList<QUrl>{target});
        return;
    }
    // The map goes beside the pane it was started from, and is given that side along with its
    // target. The new side becomes active only after its tool is set.
    const PaneSide next = nextSide(side);
    state_.pane(next).setTool(PaneTool::sizeMap(target, side));
    state_.setActiveSide(next);
}

PaneSide PaneCommands::nextSide(PaneSide side) const
{
    // Fewer than three panes count as two, so a single pane still has a neighbour. The upper bound
    // keeps first() within the array, whose size it must not exceed.
    const qsizetype inUse =
        state_.paneCount() < 3 ? 2 : std::min<qsizetype>(state_.paneCount(), PaneSide::allCases.size());
    const auto sides = std::span(PaneSide::allCases).first(inUse);
    const auto found = std::ranges::find(sides, PaneSide::Value(side));
    if (found == sides.end())
        return side == PaneSide::left ? PaneSide::right : PaneSide::left;
    const auto after = std::next(found);
    // Past the last side in use the search wraps to the front. With two panes, left gives right,
    // and right gives left.
    return after == sides.end() ? sides.front() : *after;
}

} // namespace tarnwick
