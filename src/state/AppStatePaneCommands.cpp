// Commands on the panes as a whole: Go to Folder, Match Other Pane, Swap
// Panes, and the duplicates and size-map tools opened on the selection.

#include "state/AppState.h"

#include "actions/opening/OpeningPlan.h"
#include "core/fileops/FolderQuestion.h"
#include "core/panes/PaneModel.h"
#include "platform/text/Localization.h"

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
    if (urls) {
        candidates = *urls;
    } else {
        for (const FileItem& item : tab.selectedItems()) {
            if (item.isDirectory && !item.isParentLink)
                candidates.append(item.url);
        }
    }
    QList<QUrl> folders;
    // Given URLs pass the same folder test as selected ones, so the result can be empty even when
    // URLs were given. Callers then fall back to the tab's folder.
    std::ranges::copy_if(candidates, std::back_inserter(folders), Opening::isFolderURL);
    return folders;
}

} // namespace

QCoro::Task<> AppState::goToFolder()
{
    const QPointer<AppState> self(this);
    QCoro::Task<std::optional<QUrl>> choosing =
        prompter().ask(FileOps::FolderQuestion{pane(activeSide_).activeTab()->url(), localized("Go")});
    const std::optional<QUrl> chosen = co_await choosing;
    // Ends quietly when the question was cancelled or the state went away while it was open.
    if (!self || !chosen)
        co_return;
    // The active pane is looked up again after the answer, so the folder opens in whichever pane
    // is active now.
    pane(activeSide_).activeTab()->navigate(*chosen, true);
}

void AppState::matchOtherPane()
{
    const QUrl folder = pane(activeSide_).activeTab()->url();
    pane(otherSide()).activeTab()->navigate(folder, true);
}

void AppState::swapPanes()
{
    TabModel& active = *pane(activeSide_).activeTab();
    TabModel& other = *pane(otherSide()).activeTab();
    // Both folders are read before either tab moves. Reading the second after the first navigate
    // could give the new folder and leave both panes on the same one.
    const QUrl activeFolder = active.url();
    const QUrl otherFolder = other.url();
    active.navigate(otherFolder, true);
    other.navigate(activeFolder, true);
}

void AppState::findDuplicates(const std::optional<QList<QUrl>>& urls)
{
    TabModel& tab = *pane(activeSide_).activeTab();
    QList<QUrl> sources = folderSources(urls, tab);
    if (sources.isEmpty())
        sources = {tab.url()};
    // The side that holds the tab is made active before the tool tab opens; if no side holds it,
    // the active side stays.
    setActiveSide(sideHolding(&tab).value_or(activeSide_));
    if (!dualPane_)
        setDualPane(true);
    openToolTab(ToolTab::Kind::duplicates, sources);
}

void AppState::showSizeMap(const std::optional<QList<QUrl>>& urls, TabModel* given)
{
    TabModel& tab = given ? *given : *pane(activeSide_).activeTab();
    const QList<QUrl> sources = folderSources(urls, tab);
    // The map covers one folder only. Exactly one source is used as it is; with none or several,
    // the tab's own folder is mapped.
    const QUrl target = sources.size() == 1 ? sources.first() : tab.url();
    const PaneSide side = sideHolding(&tab).value_or(activeSide_);
    // Dual-pane mode is switched on before a neighbour is chosen, since the tool may be placed in
    // the next pane.
    if (!dualPane_)
        setDualPane(true);
    setActiveSide(side);
    if (ToolTab::toolsAsTabs(d())) {
        openToolTab(ToolTab::Kind::sizeMap, QList<QUrl>{target});
        return;
    }
    const PaneSide next = nextSide(side);
    pane(next).setTool(PaneTool::sizeMap(target, side));
    setActiveSide(next);
}

// Finds the pane after the given one among those in use, wrapping at the end. With paneCount_ 3,
// the sides at index 0, 1 and 2 lead to 1, 2 and 0. Counts below 3 are treated as two panes, and
// higher ones are capped at the number of sides.
PaneSide AppState::nextSide(PaneSide side) const
{
    const qsizetype inUse = paneCount_ < 3 ? 2 : std::min<qsizetype>(paneCount_, PaneSide::allCases.size());
    const auto sides = std::span(PaneSide::allCases).first(inUse);
    const auto found = std::ranges::find(sides, PaneSide::Value(side));
    // A side outside those in use has no neighbour in the span, so it is sent to left, or to right
    // if it is left itself.
    if (found == sides.end())
        return side == PaneSide::left ? PaneSide::right : PaneSide::left;
    const auto after = std::next(found);
    return after == sides.end() ? sides.front() : *after;
}

} // namespace tarnwick
