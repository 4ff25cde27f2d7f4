#include "state/AppState.h"

#include "core/files/ArchiveExtensions.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/DiskImageNames.h"
#include "core/panes/PaneModel.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The selected files a compare can take: no folders, but links to them.
QList<QUrl> compareCandidates(const TabModel& tab)
{
    // Only one or two candidates make a pair, so a third ends the walk of a
    // big selection, which reads the rows rather than a copy of them.
    QList<QUrl> urls;
    const DisplayRows& rows = tab.displayItems();
    for (const qsizetype row : tab.selectedRowIndexes()) {
        const FileItem& item = rows[row];
        if (!item.isParentLink && (!item.isDirectory || item.isSymlink))
            urls.append(item.url);
        if (urls.size() > 2)
            break;
    }
    return urls;
}

// The URLs of the selected items and what kinds of file are among them.
void readItems(MenuSelection& selection)
{
    selection.urls.reserve(selection.items.size());
    for (const FileItem& item : std::as_const(selection.items)) {
        selection.urls.append(item.url);
        const QString name = item.url.fileName();
        if (ArchiveEngines::isArchiveName(name))
            selection.archives.append(item.url);
        selection.hasImage = selection.hasImage || item.isImage;
        selection.hasFile = selection.hasFile || !item.isDirectory || item.isPackage;
        selection.hasDiskImage = selection.hasDiskImage || DiskImageNames::isDiskImageName(name);
    }
}

} // namespace

std::optional<std::pair<QUrl, QUrl>> AppState::filesToCompare() const
{
    const QList<QUrl> here = compareCandidates(*pane(activeSide_).activeTab());
    if (here.size() == 2)
        return std::pair{here[0], here[1]};
    const QList<QUrl> there = compareCandidates(*pane(otherSide()).activeTab());
    if (here.size() == 1 && there.size() == 1)
        return std::pair{here[0], there[0]};
    return std::nullopt;
}

MenuSelection AppState::currentMenuSelection() const
{
    const TabModel& tab = *pane(activeSide_).activeTab();
    MenuSelection selection;
    selection.rows = tab.displayItems();
    selection.items = selection.rows.itemRowsAt(tab.selectedRowIndexes());
    // The same rows of the same list as last time hold what was found in
    // them then, and the comparison with the stored value is then one of
    // shared lists. A value stored without rows read none.
    if (!selection.items.isEmpty() && selection.items.sharesRowsWith(menuSelection_.items)) {
        selection.urls = menuSelection_.urls;
        selection.archives = menuSelection_.archives;
        selection.hasImage = menuSelection_.hasImage;
        selection.hasFile = menuSelection_.hasFile;
        selection.hasDiskImage = menuSelection_.hasDiskImage;
    } else {
        readItems(selection);
    }
    selection.insideArchive = ArchiveBrowser::split(tab.url()).has_value();
    selection.comparable = filesToCompare().has_value();
    // A folder without pictures is walked to its end, so the answer is kept
    // while the rows stay.
    const bool sameRows = !selection.rows.isEmpty() && selection.rows.sharesRowsWith(menuSelection_.rows);
    selection.slideshow = sameRows ? menuSelection_.slideshow
                                   : std::any_of(selection.rows.cbegin(), selection.rows.cend(),
                                                 [](const FileItem& item) { return item.isImage; });
    selection.tabLock = tab.lock();
    selection.tabCanClose = tab.lock() == TabModel::Lock::none;
    selection.tabHasLockedHome = tab.lockedHome().has_value();
    return selection;
}

void AppState::startMenuWatching()
{
    if (menuWatching_)
        return;
    menuWatching_ = true;
    setMenuSelection(currentMenuSelection());
    armMenuWatch();
}

void AppState::armMenuWatch()
{
    const auto fire = [this] { menuWatchFired(); };
    menuWatch_ = {
        connect(this, &AppState::activeSideChanged, this, fire),
        connect(this, &AppState::dualPaneChanged, this, fire),
        connect(this, &AppState::paneCountChanged, this, fire),
    };
    // The active side's tab and the other side's, which filesToCompare reads.
    for (const PaneSide side : {activeSide_, otherSide()}) {
        PaneModel* watched = &pane(side);
        TabModel* tab = watched->activeTab();
        menuWatch_ += {
            connect(watched, &PaneModel::tabsChanged, this, fire),
            connect(watched, &PaneModel::activeIndexChanged, this, fire),
            connect(tab, &TabModel::urlChanged, this, fire),
            connect(tab, &TabModel::lockChanged, this, fire),
            connect(tab, &TabModel::lockedHomeChanged, this, fire),
            connect(&tab->selectionState(), &TabSelection::selectionChanged, this, fire),
            connect(&tab->listing(), &TabListing::displayItemsChanged, this, fire),
        };
    }
}

void AppState::menuWatchFired()
{
    // Fires once: later changes wait for the recomputation to arm again.
    for (const QMetaObject::Connection& connection : std::as_const(menuWatch_))
        disconnect(connection);
    menuWatch_.clear();
    recomputeMenuSelection(QPointer<AppState>(this), clock_);
}

QCoro::Task<> AppState::recomputeMenuSelection(QPointer<AppState> state, std::shared_ptr<Clock> clock)
{
    QCoro::Task<> sleeping = clock->sleep(kMenuDelay);
    co_await sleeping;
    if (!state)
        co_return;
    state->setMenuSelection(state->currentMenuSelection());
    state->armMenuWatch();
}

} // namespace tarnwick
