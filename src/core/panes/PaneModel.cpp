/*
 * Keeps a pane's row of tabs from ever being seen empty, and reports changes to it. New tabs come
 * from makeTab, which attaches them but leaves it to the caller to put them in the row. Adding or
 * removing a tab changes the row, emits tabsChanged and only then moves the active index, so a
 * listener to tabsChanged may still read the old index and should go through activeTab. Tabs that
 * leave are released with deleteLater, after the signals. snapshot and restore carry the folder
 * tabs to their saved form and back.
 */
#include "core/panes/PaneModel.h"

#include "core/panes/ObservedField.h"
#include "core/panes/ToolTab.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// The range zoom keeps a size in, and the factor that scales its step.
struct IconLimits {
    double minimum;
    double maximum;
    double zoomFactor;
};

// A zoom step of 10 takes an 80 grid icon to 90, but a 16 row icon only to 19.5, stored as 20.
IconLimits iconLimits(ViewMode mode)
{
    return mode == ViewMode::icons ? IconLimits{32, 256, 1.0} : IconLimits{10, 48, 0.35};
}

// Where the saved active tab lands among the tabs that survived: on itself
// when it survived, else on the nearest survivor before it, else the first.
int survivingIndex(const QList<qint64>& keptPositions, qint64 savedIndex)
{
    // Both the search and the answer are in terms of the kept list: with positions 0, 2 and 3
    // kept, a saved 2 gives 1 and a saved 1 gives 0. The positions must be ascending for the
    // backward walk to meet the nearest one first.
    if (const qsizetype found = keptPositions.indexOf(savedIndex); found >= 0)
        return int(found);
    for (qsizetype index = keptPositions.size() - 1; index >= 0; --index) {
        if (keptPositions[index] < savedIndex)
            return int(index);
    }
    return 0;
}

} // namespace

PaneModel::PaneModel(const QUrl& url, QObject* parent)
    : QObject(parent), focus_(new PaneFocus(false, this))
{
    tabs_ = {makeTab(url, nullptr, std::nullopt)};
}

void PaneModel::setTabs(const QList<TabModel*>& tabs)
{
    // activeTab indexes the row without a test for emptiness, so an empty row must never be
    // stored.
    if (tabs.isEmpty())
        return;
    // Kept to find the dropped tabs once tabs_ has been overwritten.
    const QList<TabModel*> previous = tabs_;
    // Every tab, also one made with the pane as its parent: only attaching
    // gives it the pane's locked navigation.
    for (TabModel* tab : tabs) {
        tab->setParent(this);
        attach(tab);
    }
    storeObserved(this, tabs_, tabs, &PaneModel::tabsChanged);
    for (TabModel* tab : previous) {
        if (!tabs_.contains(tab))
            tab->deleteLater();
    }
}

void PaneModel::setActiveIndex(int index)
{
    storeObserved(this, activeIndex_, index, &PaneModel::activeIndexChanged);
}

TabModel* PaneModel::activeTab() const
{
    // With three tabs, an index of 7 gives the last tab and -1 the first.
    return tabs_[std::max(0, std::min(activeIndex_, int(tabs_.size()) - 1))];
}

void PaneModel::setPage(std::optional<PanePage> page)
{
    storeObserved(this, page_, std::move(page), &PaneModel::pageChanged);
    // The stored field is tested, as the argument has been moved from. The mutual calls end after
    // one round: setTool with nothing leaves tool_ empty and so does not call back.
    if (page_)
        setTool(std::nullopt);
}

void PaneModel::setTool(std::optional<PaneTool> tool)
{
    storeObserved(this, tool_, std::move(tool), &PaneModel::toolChanged);
    if (tool_)
        setPage(std::nullopt);
}

void PaneModel::setViewMode(ViewMode mode)
{
    storeObserved(this, viewMode_, mode, &PaneModel::viewModeChanged);
    // Runs outside the change test, so tabs that carry another filter are brought into line too.
    // as_const keeps the loop from detaching the list.
    for (TabModel* tab : std::as_const(tabs_))
        tab->setMediaFilter(viewMode_.mediaFilter());
}

void PaneModel::setGridIconSize(double size)
{
    storeObserved(this, gridIconSize_, size, &PaneModel::gridIconSizeChanged);
}

void PaneModel::setRowIconSize(double size)
{
    storeObserved(this, rowIconSize_, size, &PaneModel::rowIconSizeChanged);
}

double PaneModel::iconSize() const
{
    return viewMode_ == ViewMode::icons ? gridIconSize_ : rowIconSize_;
}

void PaneModel::setIconSize(double size)
{
    // Rounding comes before the comparison in storeObserved, so a write that rounds to the stored
    // size notifies nobody.
    const double rounded = std::round(size);
    if (viewMode_ == ViewMode::icons)
        setGridIconSize(rounded);
    else
        setRowIconSize(rounded);
}

void PaneModel::zoom(double step)
{
    const IconLimits limits = iconLimits(viewMode_);
    // The limits are whole numbers, so the rounding in setIconSize cannot push the clamped size
    // past them.
    setIconSize(std::clamp(iconSize() + step * limits.zoomFactor, limits.minimum, limits.maximum));
}

void PaneModel::newTab(qint64 changeCount, const std::function<std::optional<PastedPlace>()>& pastedPlace)
{
    // Process-wide: the clipboard is, so its place serves one New Tab of any
    // pane.
    static std::optional<qint64> usedChangeCount;
    // An empty usedChangeCount differs from any count, so the first call passes. The clipboard is
    // read only after both tests, and the count is spent only when a place was found; a full pane
    // leaves it for a later New Tab.
    if (usedChangeCount != changeCount && tabs_.size() <= 5) {
        if (const std::optional<PastedPlace> place = pastedPlace()) {
            usedChangeCount = changeCount;
            openTab(place->folder);
            if (!place->names.isEmpty())
                activeTab()->selectNamesWhenListed(place->names);
            return;
        }
    }
    openTab();
}

void PaneModel::openTab(const std::optional<QUrl>& url)
{
    if (isFull()) {
        Q_EMIT tabLimitReached();
        return;
    }
    TabModel* active = activeTab();
    TabModel* tab = makeTab(url.value_or(active->url()), active, viewMode_.mediaFilter());
    tabs_.append(tab);
    Q_EMIT tabsChanged();
    // Set after the append, since the index must name a tab that is already in the row.
    setActiveIndex(int(tabs_.size()) - 1);
}

void PaneModel::closeTab(const QUuid& id)
{
    if (tabs_.size() < 2)
        return;
    const auto found = std::find_if(tabs_.cbegin(), tabs_.cend(),
                                    [&](const TabModel* tab) { return tab->id() == id; });
    if (found == tabs_.cend() || (*found)->lock() != TabModel::Lock::none)
        return;
    // At least two tabs are present here, so removeTab does not come to use the fallback.
    removeTab(int(found - tabs_.cbegin()), (*found)->url());
}

void PaneModel::removeTab(int index, const QUrl& fallback)
{
    if (index < 0 || index >= tabs_.size())
        return;
    TabModel* removed = tabs_.takeAt(index);
    if (tabs_.isEmpty()) {
        // Told once, with the replacement in place: the row is never seen empty.
        tabs_ = {makeTab(fallback, removed, viewMode_.mediaFilter())};
        Q_EMIT tabsChanged();
        setActiveIndex(0);
    } else {
        Q_EMIT tabsChanged();
        // Removing tab 0 while 2 is active gives 1, the same tab as before. Removing the active
        // tab keeps the index, so its right neighbour moves in, or the new last tab when there is
        // none. An unchanged index emits no activeIndexChanged; tabsChanged is then the only
        // notice.
        setActiveIndex(index < activeIndex_ ? activeIndex_ - 1
                                            : std::min(activeIndex_, int(tabs_.size()) - 1));
    }
    removed->deleteLater();
}

bool PaneModel::admitsTab()
{
    if (!isFull())
        return true;
    Q_EMIT tabLimitReached();
    return false;
}

void PaneModel::insertAfterActive(TabModel* tab)
{
    tab->setParent(this);
    // Attaching here directs the tab's locked navigation to this pane.
    attach(tab);
    const int index = std::min(activeIndex_ + 1, int(tabs_.size()));
    tabs_.insert(index, tab);
    Q_EMIT tabsChanged();
    setActiveIndex(index);
}

void PaneModel::cycleTab(int step)
{
    const int count = int(tabs_.size());
    if (count < 2)
        return;
    // Adding count keeps a step back from going negative: -1 from tab 0 of 4 gives 3. It covers
    // steps back of up to one full row.
    setActiveIndex((activeIndex_ + step + count) % count);
}

void PaneModel::attach(TabModel* tab)
{
    // A QPointer turns null when its object is deleted, so a call that arrives after the pane or
    // tab is gone does nothing.
    tab->setOnLockedNavigation([pane = QPointer<PaneModel>(this),
                                locked = QPointer<TabModel>(tab)](const QUrl& url) {
        if (pane && locked)
            pane->openNextTo(locked, url);
    });
}

void PaneModel::openNextTo(TabModel* locked, const QUrl& url)
{
    const qsizetype index = tabs_.indexOf(locked);
    // The tab may have left this pane since it was attached.
    if (index < 0)
        return;
    if (isFull()) {
        Q_EMIT tabLimitReached();
        return;
    }
    // Takes the filter of the locked tab, where openTab takes that of the view mode.
    tabs_.insert(index + 1, makeTab(url, locked, locked->mediaFilter()));
    Q_EMIT tabsChanged();
    setActiveIndex(int(index) + 1);
}

PaneSnapshot PaneModel::snapshot() const
{
    const TabModel* current = activeTab();
    // A tool tab is not saved, so its host tab, when it has one, stands in as the active tab.
    if (current->toolTab() && current->toolTab()->hostTab())
        current = current->toolTab()->hostTab();
    PaneSnapshot snapshot;
    for (const TabModel* tab : tabs_) {
        if (tab->toolTab())
            continue;
        // Read before the append, the size is this tab's saved position, with tool tabs not
        // counted: in a row of folder, tool, folder, the last one gets 1.
        if (tab == current)
            snapshot.activeIndex = snapshot.tabs.size();
        snapshot.tabs.append({
            .path = localPath(tab->url()),
            .lock = tab->lock().rawValue(),
            .lockedHome = tab->lockedHome() ? std::optional(localPath(*tab->lockedHome()))
                                            : std::nullopt,
            .color = tab->color().rawValue(),
        });
    }
    return snapshot;
}

PaneModel::FolderReach PaneModel::lookNow(const QString& path)
{
    // Answers only present or gone; silent has to come from a caller's own look.
    return targetStatus(nativePath(path)) ? FolderReach::present : FolderReach::gone;
}

QStringList PaneModel::restore(const QList<TabSnapshot>& tabs, qint64 activeIndex, const FolderLook& look)
{
    const QString home = QDir::homePath();
    QList<qint64> keptPositions;
    QList<TabModel*> made;
    QStringList silent;
    for (qsizetype position = 0; position < tabs.size(); ++position) {
        const FolderReach reach = look(tabs[position].path);
        if (reach == FolderReach::gone)
            continue;
        // A copy, so the path can be replaced while the tab keeps its saved colour and lock.
        TabSnapshot shown = tabs[position];
        if (reach == FolderReach::silent) {
            silent.append(shown.path);
            shown.path = home;
        }
        // The position in the saved list, gaps included, is what survivingIndex compares with the
        // saved index.
        keptPositions.append(position);
        made.append(makeTab(shown));
    }
    if (!made.isEmpty()) {
        setTabs(made);
        setActiveIndex(survivingIndex(keptPositions, activeIndex));
        return silent;
    }
    // Reached only when every saved folder was gone or none was given, so silent is empty from
    // here on.
    if (look(localPath(activeTab()->url())) == FolderReach::present)
        return silent;
    setTabs({makeTab(fileURL(home), nullptr, viewMode_.mediaFilter())});
    setActiveIndex(0);
    return silent;
}

TabModel* PaneModel::makeTab(const QUrl& url, const TabModel* optionsFrom,
                             std::optional<MediaFilter> filter)
{
    auto* tab = new TabModel(url, this);
    if (optionsFrom) {
        tab->setShowHidden(optionsFrom->showHidden());
        tab->setCollapseSequences(optionsFrom->collapseSequences());
        tab->setFoldersFirst(optionsFrom->foldersFirst());
    }
    if (filter)
        tab->setMediaFilter(*filter);
    // Emits nothing: the tab is owned by the pane but not yet in the row.
    attach(tab);
    return tab;
}

TabModel* PaneModel::makeTab(const TabSnapshot& snapshot)
{
    TabModel* tab = makeTab(fileURL(snapshot.path), nullptr, viewMode_.mediaFilter());
    tab->setColor(TabColor::fromRawValue(snapshot.color).value_or(TabColor::none));
    // A lock value that is not recognised leaves the tab unlocked, and its saved home is then
    // ignored as well.
    const std::optional<TabModel::Lock> lock = TabModel::Lock::fromRawValue(snapshot.lock);
    if (lock && *lock != TabModel::Lock::none) {
        tab->setLock(*lock);
        if (snapshot.lockedHome)
            tab->setLockedHome(fileURL(*snapshot.lockedHome));
    }
    return tab;
}

bool PaneModel::isFull() const
{
    // Not a test for equality, because setTabs and restore take rows of any length.
    return tabs_.size() >= kMostTabs;
}

} // namespace tarnwick
