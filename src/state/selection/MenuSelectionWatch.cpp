#include "state/selection/SelectionCommands.h"

#include "state/AppState.h"

#include "core/files/ArchiveExtensions.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/DiskImageNames.h"
#include "core/panes/PaneModel.h"
#include "platform/threads/WorkPool.h"

#include <QtConcurrent>

#include <QCoro/QCoroFuture>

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

bool sameItems(const MenuSelection& selection, const MenuSelection& known)
{
    return !selection.items.isEmpty() && selection.items.sharesRowsWith(known.items);
}

bool sameRows(const MenuSelection& selection, const MenuSelection& known)
{
    return !selection.rows.isEmpty() && selection.rows.sharesRowsWith(known.rows);
}

// Whether filling in the rows' findings walks many of them.
bool walksMany(const MenuSelection& selection, const MenuSelection& known)
{
    return (!sameItems(selection, known) && selection.items.size() >= FileItem::kParallelListing)
           || (!sameRows(selection, known) && selection.rows.size() >= FileItem::kParallelListing);
}

// What the rows tell: taken over from `known` where it was read from the
// same rows of the same list, else found by walking them. Any thread: it
// reads only the two values.
void readRows(MenuSelection& selection, const MenuSelection& known)
{
    if (sameItems(selection, known)) {
        selection.urls = known.urls;
        selection.archives = known.archives;
        selection.hasImage = known.hasImage;
        selection.hasFile = known.hasFile;
        selection.hasDiskImage = known.hasDiskImage;
    } else {
        readItems(selection);
        // Equal findings over new rows (a refresh) keep the known lists, so
        // that storing them compares shared lists at once.
        if (selection.urls == known.urls)
            selection.urls = known.urls;
        if (selection.archives == known.archives)
            selection.archives = known.archives;
    }
    // A folder without pictures is walked to its end, so the answer is kept
    // while the rows stay.
    selection.slideshow = sameRows(selection, known)
        ? known.slideshow
        : std::any_of(selection.rows.cbegin(), selection.rows.cend(), [](const FileItem& item) { return item.isImage; });
}

} // namespace

std::optional<std::pair<QUrl, QUrl>> SelectionCommands::filesToCompare() const
{
    const QList<QUrl> here = compareCandidates(*state_.pane(state_.activeSide()).activeTab());
    if (here.size() == 2)
        return std::pair{here[0], here[1]};
    const QList<QUrl> there = compareCandidates(*state_.pane(state_.otherSide()).activeTab());
    if (here.size() == 1 && there.size() == 1)
        return std::pair{here[0], there[0]};
    return std::nullopt;
}

MenuSelection SelectionCommands::menuSelectionFrame() const
{
    const TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    MenuSelection selection;
    selection.rows = tab.displayItems();
    selection.items = selection.rows.itemRowsAt(tab.selectedRowIndexes());
    selection.insideArchive = ArchiveBrowser::split(tab.url()).has_value();
    selection.comparable = filesToCompare().has_value();
    selection.tabLock = tab.lock();
    selection.tabCanClose = tab.lock() == TabModel::Lock::none;
    selection.tabHasLockedHome = tab.lockedHome().has_value();
    return selection;
}

MenuSelection SelectionCommands::currentMenuSelection() const
{
    // What was stored holds what was found in the same rows of the same
    // list; a value stored without rows read none.
    MenuSelection selection = menuSelectionFrame();
    readRows(selection, menuSelection_);
    return selection;
}

void SelectionCommands::startMenuWatching()
{
    if (menuWatching_)
        return;
    menuWatching_ = true;
    setMenuSelection(currentMenuSelection());
    armMenuWatch();
}

void SelectionCommands::armMenuWatch()
{
    const auto fire = [this] { menuWatchFired(); };
    menuWatch_ = {
        connect(&state_, &AppState::activeSideChanged, this, fire),
        connect(&state_, &AppState::dualPaneChanged, this, fire),
        connect(&state_, &AppState::paneCountChanged, this, fire),
    };
    // The active side's tab and the other side's, which filesToCompare reads.
    for (const PaneSide side : {state_.activeSide(), state_.otherSide()}) {
        PaneModel* watched = &state_.pane(side);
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

void SelectionCommands::menuWatchFired()
{
    // Fires once: later changes wait for the recomputation to arm again.
    for (const QMetaObject::Connection& connection : std::as_const(menuWatch_))
        disconnect(connection);
    menuWatch_.clear();
    recomputeMenuSelection(QPointer<AppState>(&state_), state_.sharedClock());
}

QCoro::Task<> SelectionCommands::recomputeMenuSelection(QPointer<AppState> state, std::shared_ptr<Clock> clock)
{
    QCoro::Task<> sleeping = clock->sleep(kMenuDelay);
    co_await sleeping;
    if (!state)
        co_return;
    MenuSelection reading = state->selection().menuSelectionFrame();
    if (walksMany(reading, state->selection().menuSelection())) {
        // Walked on the work pool; whatever changed meanwhile is read from
        // the tab afterwards, taking over what the walk found in the same rows.
        QFuture<MenuSelection> walking
            = QtConcurrent::run(&workPool(), [reading, known = state->selection().menuSelection()]() mutable {
                  readRows(reading, known);
                  return reading;
              });
        const MenuSelection walked = co_await walking;
        if (!state)
            co_return;
        reading = state->selection().menuSelectionFrame();
        readRows(reading, walked);
    } else {
        readRows(reading, state->selection().menuSelection());
    }
    state->selection().setMenuSelection(reading);
    state->selection().armMenuWatch();
}

} // namespace tarnwick
