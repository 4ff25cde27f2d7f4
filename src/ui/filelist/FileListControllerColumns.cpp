// The half of FileListController that lets the user pick columns: the
// header's menu, the edits of the column preferences, header drags, the
// rebuild when the preferences change and the extra values read off the
// main thread.

#include "ui/filelist/FileListController.h"

#include "core/columns/ListColumnValues.h"
#include "core/panes/TabModel.h"
#include "platform/files/DiskQuestions.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/ExitDrainedPool.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/menus/MenuModel.h"

#include <QHeaderView>
#include <QThreadPool>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace tarnwick {
namespace {

// Offers the columns in the header's menu and turns menu choices and header drags into stored
// column preferences. Every such edit goes through editColumnPrefs, which loads the preferences
// for the current side and layout, changes them, saves them and posts their key; columns_ itself
// is left alone until rebuildColumns installs the columns anew. Extra values take a separate path:
// a pool thread reads the text, the main thread caches it, and the cells concerned are refreshed
// so that they find it in the cache.
const QString kNameColumn = QStringLiteral("name");
const QString kTagColumn = QStringLiteral("tag");

// Extra values wait on the disk behind what the list draws.
QThreadPool& extraValuePool()
{
    // The initializer runs once, even if several threads get here together, so the priority is set
    // a single time and every caller shares the same pool.
    static QThreadPool& pool = []() -> QThreadPool& {
        QThreadPool& made = exitDrainedPool(2, DiskQuestions::kDeadline);
        made.setThreadPriority(QThread::LowPriority);
        return made;
    }();
    return pool;
}

// The parameters are taken by value because the coroutine suspends at the await: references to the
// caller's column and item could dangle by the time it resumes.
QCoro::Task<> readExtraValue(QPointer<FileListController> controller, QString column, FileItem item,
                             std::function<void(const QString&)> then)
{
    // The worker gets copies of only what it needs, so it never touches the controller or the item
    // from another thread.
    const QUrl url = item.url;
    const bool isPackage = item.isPackage;
    QFuture<QString> reading = QtConcurrent::run(
        &extraValuePool(), [column, url, isPackage] { return slowColumnText(column, url, isPackage); });
    const QString text = co_await reading;
    // The cache outlives the list: a value read for a list that is gone is
    // kept for the next one.
    cacheColumnText(text, column, item);
    // The callback uses its controller pointer without a test of its own and relies on this one.
    // The cache has to be filled before it runs, since the refreshed cell looks for its text
    // there.
    if (controller)
        then(text);
}

} // namespace

// Without a layout the key is empty; editColumnPrefs returns before it would use such a key.
QString FileListController::columnPrefsKey() const
{
    return layout_ ? tarnwick::columnPrefsKey(side_.rawValue(), layout_->rawValue()) : QString();
}

// The ids come in catalogue order and are the base the edits work from. Without a state the field
// list is empty, just as in headerMenu, so the menu and the edits start from the same ids.
QStringList FileListController::catalogueIDs() const
{
    QStringList ids;
    if (!layout_)
        return ids;
    for (const FileListColumn& column : FileListColumn::catalogue(*layout_, state_ ? state_->fields : QList<FieldDefinition>()))
        ids.append(column.id);
    return ids;
}

// Searches the installed columns, not the catalogue, so an id the list does not show right now
// gives no title.
std::optional<QString> FileListController::columnTitle(const QString& id) const
{
    const auto column = std::ranges::find_if(columns_, [&](const FileListColumn& each) { return each.id == id; });
    if (column == columns_.end())
        return std::nullopt;
    return id == kTagColumn ? localized(QStringLiteral("Color Tag")) : column->title;
}

void FileListController::headerMenu(MenuModel& menu, QPoint at)
{
    if (!layout_ || !table_ || !table_->window()->isVisible())
        return;
    const QList<FileListColumn> catalogue =
        FileListColumn::catalogue(*layout_, state_ ? state_->fields : QList<FieldDefinition>());
    const ColumnPrefs prefs = loadColumnPrefs(side_.rawValue(), layout_->rawValue(), defaults_);

    std::optional<QString> clicked;
    std::optional<QString> clickedTitle;
    // Past the last section the header answers -1; `clicked` then stays empty and the hide entry
    // below is disabled under its plain title.
    const int section = table_->horizontalHeader()->logicalIndexAt(at);
    if (section >= 0 && section < columns_.size()) {
        clicked = columns_[section].id;
        clickedTitle = columnTitle(*clicked);
    }

    menu.setMinWidth(200);
    QList<std::pair<QString, QString>> base;
    for (const FileListColumn& column : catalogue)
        base.append({column.id, column.id == kTagColumn ? localized(QStringLiteral("Color Tag")) : column.title});
    // An entry can be chosen after the list is gone, so each action holds a guarded pointer and
    // its own copy of the id.
    QPointer<FileListController> self(this);
    for (const ListColumnMenuItem& row : columnMenuItems(base, prefs)) {
        MenuEntry& entry = menu.item(row.title, row.enabled, [self, id = row.id] {
            if (self)
                self->toggleColumn(id);
        });
        // Titles are the columns' own, already in the user's language.
        entry.title = row.title;
        entry.state = row.checked ? Qt::Checked : Qt::Unchecked;
    }
    menu.separator();

    // The name column can never be hidden: a click on it still puts its title in the entry, but
    // the entry is disabled. Other columns must be in the catalogue or among the added ones.
    const bool hides = clicked && *clicked != kNameColumn
                       && (std::ranges::any_of(catalogue, [&](const FileListColumn& column) { return column.id == *clicked; })
                           || prefs.added.contains(*clicked));
    const QString hideTitle = clickedTitle ? localized(QStringLiteral("Hide “%1”")).arg(*clickedTitle)
                                           : localized(QStringLiteral("Hide"));
    MenuEntry& hide = menu.item(hideTitle, hides, [self, id = clicked.value_or(QString())] {
        if (self)
            self->hideColumn(id);
    });
    hide.title = hideTitle;
    menu.item(QStringLiteral("Unhide All"), !prefs.hidden.isEmpty(), [self] {
        if (self)
            self->unhideAllColumns();
    });
}

// Preferences are loaded afresh for each edit, not kept from when the menu was opened, so a change
// saved in the meantime is not overwritten by an old copy.
void FileListController::editColumnPrefs(const std::function<void(ColumnPrefs&, const QStringList&)>& edit)
{
    if (!layout_)
        return;
    const QString key = columnPrefsKey();
    ColumnPrefs prefs = loadColumnPrefs(side_.rawValue(), layout_->rawValue(), defaults_);
    edit(prefs, catalogueIDs());
    saveColumnPrefs(prefs, key, defaults_);
    // Posted after the save, so that a listener that loads the preferences on this notice reads
    // the new ones.
    ListColumnPrefs::shared().post(key);
}

void FileListController::toggleColumn(const QString& id)
{
    // The qualifier is needed: inside the class the plain name would find this member instead of
    // the free function.
    editColumnPrefs([&](ColumnPrefs& prefs, const QStringList& base) { tarnwick::toggleColumn(id, base, prefs); });
}

void FileListController::hideColumn(const QString& id)
{
    editColumnPrefs([&](ColumnPrefs& prefs, const QStringList& base) { tarnwick::hideColumn(id, base, prefs); });
}

void FileListController::unhideAllColumns()
{
    editColumnPrefs([](ColumnPrefs& prefs, const QStringList&) { prefs.hidden.clear(); });
}

// A header drag changes only the visual order, while columns_ is indexed by logical section, so
// each position is mapped back. With name, size, tag and the tag dragged before the size, visual
// 0, 1, 2 are sections 0, 2, 1, and name, tag, size is saved.
void FileListController::saveColumnOrder()
{
    QHeaderView* header = table_->horizontalHeader();
    QStringList shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (section >= 0 && section < columns_.size())
            shown.append(columns_[section].id);
    }
    editColumnPrefs([&](ColumnPrefs& prefs, const QStringList&) { reorderColumns(shown, prefs); });
}

void FileListController::columnMoved(int oldVisual, int newVisual)
{
    // Moving a section back below makes the header announce another move; the flag keeps that one
    // from being handled as the user's.
    if (movingSections_ || columns_.isEmpty())
        return;
    QHeaderView* header = table_->horizontalHeader();
    const bool nameFirst = columns_[header->logicalIndex(0)].id == kNameColumn;
    if (!nameFirst) {
        // The name never moves, and nothing goes before it.
        movingSections_ = true;
        // Undoes the move by swapping its ends: a column dragged from 2 to 0 goes from 0 back to
        // 2. Nothing is saved, as the order is what it was.
        header->moveSection(newVisual, oldVisual);
        movingSections_ = false;
        return;
    }
    saveColumnOrder();
}

void FileListController::rebuildColumns()
{
    if (!layout_ || !state_)
        return;
    // Must come first, because the sort check below looks for the sort key among the newly
    // installed columns. If no key can be found for the sort order, the order is left alone.
    installColumns(*layout_, state_->fields);
    // A list sorted by a column it no longer shows is sorted by name.
    if (!state_->sortOrder.isEmpty() && tab_) {
        const std::optional<QString> key = columnID(state_->sortOrder.first());
        const bool shown = key && std::ranges::any_of(columns_, [&](const FileListColumn& column) {
                               return column.sortKey == *key;
                           });
        if (key && !shown) {
            if (const std::optional<SortDescriptor> byName = sortComparator(kNameColumn, true))
                tab_->setSortOrder({*byName});
        }
    }
    reloadAll();
    fitPendingColumns();
}

void FileListController::loadExtraValue(const QString& column, const FileItem& item) const
{
    const QString key = column + QLatin1Char('|') + item.url.path();
    // Cells may ask for the same value again while it is being read; the key, column and path
    // joined as in “size|/a/b”, lets only one read run at a time for each pair.
    if (metaLoading_.contains(key))
        return;
    metaLoading_.insert(key);
    // Cells are worked out in const calls; the value comes back to the
    // controller itself, if it is still there.
    QPointer<FileListController> self(const_cast<FileListController*>(this));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    readExtraValue(self, column, item, [self, key, column, url = item.url](const QString&) {
        self->extraValueArrived(key, column, url);
    });
}

// Dropping the key allows a later read of the same value. If the row has left the list meanwhile,
// rowIndexes finds nothing and no cell is refreshed.
void FileListController::extraValueArrived(const QString& key, const QString& column, const QUrl& url)
{
    metaLoading_.remove(key);
    refreshCells(rowIndexes({url}), [&](const FileListColumn& each) { return each.id == column; });
}

} // namespace tarnwick
