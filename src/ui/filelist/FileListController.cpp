// The half of FileListController that applies states to the table: the
// columns, reload or refresh, selection, sort indicator and scroll position.

#include "ui/filelist/FileListController.h"

#include "core/columns/ColumnWidths.h"
#include "core/columns/ListColumnValues.h"
#include "core/files/FolderPaths.h"
#include "core/listing/ListingJob.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "ui/filelist/FileListDelegate.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/TableColumns.h"
#include "ui/filelist/TableHeaderView.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/notifications/AppNotifier.h"
#include "ui/kit/ListPalette.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Every layout's word: the tables whose remembered widths are refitted once.
QStringList layoutWords()
{
    QStringList words;
    for (const FileListLayout layout : FileListLayout::allCases)
        words.append(FileListLayout(layout).rawValue());
    return words;
}

// A column's width held within its limits.
int clampedWidth(double width, const FileListColumn& column)
{
    return int(std::lround(std::clamp(width, column.min, std::min(column.max, double(QWIDGETSIZE_MAX / 2)))));
}

} // namespace

FileListController::FileListController(Defaults& defaults, QObject* parent)
    : QAbstractTableModel(parent), defaults_(defaults)
{
}

FileListController::~FileListController()
{
    tearDown();
    ListingJob::release(items_.takeItems());
    if (state_)
        ListingJob::release(state_->items.takeItems());
}

int FileListController::rowHeight(const ListScale& scale)
{
    const double line = std::round(std::max(scale.icon, 1.3 * scale.font));
    return int(line + 8 + std::max(scale.spacing, -8.0));
}

FileListTableView& FileListController::makeTable()
{
    // Once per process, so the first table of this release fits its columns
    // afresh; the widths kept before are backed up, not lost.
    static bool refitted = false;
    if (!refitted) {
        refitted = true;
        refitColumnWidthsOnce(layoutWords(), defaults_);
    }

    table_ = new FileListTableView(*this);
    table_->setHorizontalHeader(new TableHeaderView(kIntercellSpacing, table_));
    table_->setModel(this);
    table_->setItemDelegate(new FileListDelegate(*this, table_));
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Files drag out and drop in; the drop row is the shading's to draw.
    table_->setDragEnabled(true);
    table_->setAcceptDrops(true);
    table_->setDragDropMode(QAbstractItemView::DragDrop);
    table_->setDropIndicatorShown(false);
    table_->setWordWrap(false);
    table_->setCornerButtonEnabled(false);
    table_->setTabKeyNavigation(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The pane's card paints behind the rows.
    table_->viewport()->setAutoFillBackground(false);
    table_->setAutoFillBackground(false);
    table_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The pointer's cell is followed for the "+" of empty cells.
    table_->setMouseTracking(true);

    QHeaderView* rows = table_->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);

    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileListController::selectionFromTable);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &FileListController::sortFromHeader);
    // The inline editor follows its cell.
    connect(header, &QHeaderView::sectionResized, this, [this] { placeEditor(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { placeEditor(); });
    connect(header, &QHeaderView::sectionMoved, this,
            [this](int, int oldVisual, int newVisual) { columnMoved(oldVisual, newVisual); });
    themedContextMenuAt(*header, [this](MenuModel& menu, QPoint at) { headerMenu(menu, at); });
    // Every list of the key rebuilds, the one that made the change too; a
    // change without a key concerns every list.
    connect(&ListColumnPrefs::shared(), &ListColumnPrefs::changed, this, [this](const QString& key) {
        if (key.isEmpty() || key == columnPrefsKey())
            rebuildColumns();
    });
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { clampColumn(section, size); });
    return *table_;
}

void FileListController::update(AppState& app, TabModel& tab, PaneSide side, FileListLayout layout,
                                const FileListState& state)
{
    if (app_ != &app || side_ != side || !filterKeys_)
        filterKeys_.emplace(app, side);
    app_ = &app;
    side_ = side;
    std::optional<FileListState> old = std::exchange(state_, state);
    const bool sameTab = old && old->tabID == state.tabID;
    if (old && !sameTab)
        scrollPositions_.insert(old->tabID, table_->verticalScrollBar()->value());
    tab_ = &tab;

    if (!layout_ || *layout_ != layout || !old || old->fields != state.fields) {
        layout_ = layout;
        installColumns(layout, state.fields);
    }

    const int height = rowHeight(state.scale);
    if (table_->verticalHeader()->defaultSectionSize() != height)
        table_->verticalHeader()->setDefaultSectionSize(height);

    const bool reload = !sameTab || old->scale != state.scale || old->iconSize != state.iconSize
                        || old->theme != state.theme || old->dark != state.dark || old->items != state.items
                        || old->fieldValues != state.fieldValues;
    if (reload && dragging_) {
        // The rows stay as the drag saw them until it ends.
        reloadPending_ = true;
    } else if (reload) {
        reloadPending_ = false;
        ListingJob::release(std::exchange(items_, state.items).takeItems());
        rowIndex_.clear();
        rowIndexBuilt_ = false;
        hovered_ = {-1, -1};
        makeCellFonts();
        reloadAll();
        fitPendingColumns();
    } else if (!reloadPending_) {
        refreshCells(changedRows(*old, state));
    }

    syncSortIndicator(state.sortOrder);

    if (sameTab) {
        applySelection(state.selection, state.selectionEpoch != old->selectionEpoch);
        if (old->folder != state.folder && state.selection.isEmpty())
            restoreScroll(std::nullopt);
    } else {
        applySelection(state.selection, true);
        restoreScroll(scrollPositions_.contains(state.tabID) ? std::optional(scrollPositions_.value(state.tabID))
                                                             : std::nullopt);
    }

    syncEditor();

    // What the old state alone held is freed off the main thread.
    if (old) {
        ListingJob::release(old->items.takeItems());
        ListingJob::release(std::move(old->selection));
    }
}

void FileListController::installColumns(FileListLayout layout, const QList<FieldDefinition>& fields)
{
    const ColumnPrefs prefs = loadColumnPrefs(side_.rawValue(), layout.rawValue(), defaults_);
    const QList<FileListColumn> wanted = FileListColumn::visibleColumns(layout, fields, prefs);
    if (wanted == columns_)
        return;

    // A column stays, with its width, while its identifier and title do.
    QHash<QString, int> keptWidths;
    QHeaderView* header = table_->horizontalHeader();
    for (int section = 0; section < columns_.size(); ++section) {
        const FileListColumn& was = columns_[section];
        const bool kept = std::ranges::any_of(
            wanted, [&](const FileListColumn& column) { return column.id == was.id && column.title == was.title; });
        // A hidden column has no width to keep; it starts at its ideal one.
        if (kept && !header->isSectionHidden(section))
            keptWidths.insert(was.id, columnWidth(section));
    }

    beginResetModel();
    const QList<FileListColumn> before = std::exchange(columns_, wanted);
    endResetModel();

    movingSections_ = true;
    for (int section = 0; section < columns_.size(); ++section) {
        header->moveSection(header->visualIndex(section), section);
        // Rebuilt columns start shown; the table's fit hides again what does
        // not fit.
        header->showSection(section);
        const FileListColumn& column = columns_[section];
        header->resizeSection(section,
                              clampedWidth(keptWidths.value(column.id, int(column.ideal)), column) + kIntercellSpacing);
    }
    movingSections_ = false;
    // A column new to the table is fitted to its content, unless the user
    // gave it a width for this layout.
    const QHash<QString, double> stored = storedColumnWidths(layout.rawValue(), defaults_);
    needsFit_.removeIf([&](const QString& id) {
        return std::ranges::none_of(columns_, [&](const FileListColumn& column) { return column.id == id; });
    });
    for (int section = 0; section < columns_.size(); ++section) {
        const FileListColumn& column = columns_[section];
        const bool created = std::ranges::none_of(before, [&](const FileListColumn& was) { return was.id == column.id; });
        if (created && column.kind != FileListColumn::Kind::name && column.kind != FileListColumn::Kind::tag
            && !stored.contains(TableColumns::key(*table_, section)))
            needsFit_.insert(column.id);
    }
    Q_EMIT AppNotifier::shared().tableColumnsChanged(table_);
}

void FileListController::reloadAll()
{
    beginResetModel();
    endResetModel();
    applyLook();
    table_->settle();
}

void FileListController::applyLook()
{
    // The platform's scroll bars take the theme's colours from the palette.
    table_->setPalette(listPalette(table_->palette()));
}

void FileListController::refreshCells(const std::vector<qsizetype>& rows,
                                      const std::function<bool(const FileListColumn&)>& where)
{
    if (rows.empty() || columns_.isEmpty() || !table_)
        return;
    // Only rows on screen are drawn again; the others are asked afresh when
    // they scroll in.
    const auto [first, end] = visibleRows();
    for (const qsizetype row : rows) {
        if (row < first || row >= end)
            continue;
        if (!where) {
            Q_EMIT dataChanged(index(int(row), 0), index(int(row), int(columns_.size()) - 1));
            continue;
        }
        for (int section = 0; section < columns_.size(); ++section) {
            if (where(columns_[section]))
                Q_EMIT dataChanged(index(int(row), section), index(int(row), section));
        }
    }
}

std::pair<qsizetype, qsizetype> FileListController::visibleRows() const
{
    const int first = table_->rowAt(0);
    if (first < 0)
        return {0, 0};
    const int last = table_->rowAt(table_->viewport()->height() - 1);
    return {first, last < 0 ? items_.size() : last + 1};
}

std::vector<qsizetype> FileListController::changedRows(const FileListState& old, const FileListState& now) const
{
    std::vector<qsizetype> rows;
    if (!table_ || columns_.isEmpty())
        return rows;
    // Only rows on screen are drawn again, so only they are compared: a
    // change of every row's selection (Select All in a big folder) costs a
    // screenful of look-ups, not a walk of the folder.
    const auto [first, end] = visibleRows();
    const bool selectionMoved = old.selection != now.selection;
    const bool focusMoved = old.focused != now.focused;
    const bool renamingMoved = old.renaming != now.renaming;
    const bool commentMoved = old.editingComment != now.editingComment;
    const bool fieldMoved = old.editingField != now.editingField;
    const bool sizesMoved = old.folderSizes != now.folderSizes;
    const bool cutMoved = old.cut != now.cut;
    if (!selectionMoved && !focusMoved && !renamingMoved && !commentMoved && !fieldMoved && !sizesMoved && !cutMoved)
        return rows;
    const auto edits = [](const std::optional<TabFields::FieldEdit>& edit, const QUrl& url) {
        return edit && edit->url == url;
    };
    for (qsizetype row = first; row < end; ++row) {
        const QUrl& url = items_[row].url;
        bool changed = selectionMoved && old.selection.contains(url) != now.selection.contains(url);
        changed = changed || (focusMoved && now.selection.contains(url));
        changed = changed || (renamingMoved && (old.renaming == url || now.renaming == url));
        changed = changed || (commentMoved && (old.editingComment == url || now.editingComment == url));
        changed = changed || (fieldMoved && (edits(old.editingField, url) || edits(now.editingField, url)));
        if (!changed && sizesMoved) {
            const auto before = old.folderSizes.constFind(url);
            const auto after = now.folderSizes.constFind(url);
            const bool hadSize = before != old.folderSizes.cend();
            changed = hadSize != (after != now.folderSizes.cend()) || (hadSize && *before != *after);
        }
        if (!changed && cutMoved) {
            // Marks are kept standardised; an item counts by its standardised URL.
            const QUrl marked = url.isLocalFile() ? standardizedFileURL(url) : url;
            changed = old.cut.contains(marked) != now.cut.contains(marked);
        }
        if (changed)
            rows.push_back(row);
    }
    return rows;
}

std::vector<qsizetype> FileListController::tableSelectedRows() const
{
    std::vector<qsizetype> rows;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void FileListController::applySelection(const QSet<QUrl>& urls, bool reveal)
{
    // Showing the tab's rows and selection, the table takes the rows the
    // tab keeps for them instead of looking every URL up again.
    const bool tabs = tab_ && urls == tab_->selection() && items_ == tab_->displayItems();
    const std::vector<qsizetype> rows = tabs ? tab_->selectedRowIndexes() : rowIndexes(urls);
    if (rows != tableSelectedRows()) {
        QItemSelection selection;
        for (size_t at = 0; at < rows.size();) {
            size_t end = at + 1;
            while (end < rows.size() && rows[end] == rows[end - 1] + 1)
                ++end;
            selection.select(index(int(rows[at]), 0), index(int(rows[end - 1]), 0));
            at = end;
        }
        syncingSelection_ = true;
        QItemSelectionModel* model = table_->selectionModel();
        model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The arrow keys go on from the table's current row: a selection
        // made elsewhere (a command, the agent, a new folder) moves it too.
        if (!rows.empty() && !std::ranges::binary_search(rows, qsizetype(model->currentIndex().row())))
            model->setCurrentIndex(index(int(rows.back()), 0), QItemSelectionModel::NoUpdate);
        syncingSelection_ = false;
    }
    if (!reveal || rows.empty())
        return;
    const int first = table_->rowAt(0);
    const int last = table_->rowAt(table_->viewport()->height() - 1);
    const qsizetype end = last < 0 ? items_.size() : last + 1;
    const bool shown = first >= 0 && std::ranges::any_of(rows, [&](qsizetype row) { return row >= first && row < end; });
    if (!shown)
        table_->scrollTo(index(int(rows.front()), 0));
}

void FileListController::syncSortIndicator(const QList<SortDescriptor>& order)
{
    if (order.isEmpty())
        return;
    const std::optional<QString> key = columnID(order.first());
    if (!key)
        return;
    const std::pair<QString, bool> wanted{*key, order.first().ascending};
    QHeaderView* header = table_->horizontalHeader();
    const auto section = std::ranges::find_if(columns_, [&](const FileListColumn& column) {
        return column.sortKey == *key;
    });
    const int shownSection = section == columns_.end() ? -1 : int(section - columns_.begin());
    if (shownSort_ == wanted && header->sortIndicatorSection() == shownSection)
        return;
    shownSort_ = wanted;
    syncingSort_ = true;
    header->setSortIndicator(shownSection, wanted.second ? Qt::AscendingOrder : Qt::DescendingOrder);
    syncingSort_ = false;
}

void FileListController::restoreScroll(std::optional<int> offset)
{
    table_->verticalScrollBar()->setValue(offset.value_or(0));
}

void FileListController::adoptColumnWidths(const FileListTableView& other)
{
    const auto* source = qobject_cast<const FileListController*>(other.model());
    if (!source)
        return;
    QHeaderView* header = table_->horizontalHeader();
    for (int section = 0; section < columns_.size(); ++section) {
        const qsizetype at = std::ranges::find_if(source->columns(), [&](const FileListColumn& column) {
                                 return column.id == columns_[section].id;
                             }) - source->columns().begin();
        // A hidden column has no width to give.
        if (at == source->columns().size() || other.horizontalHeader()->isSectionHidden(int(at)))
            continue;
        const int size = other.horizontalHeader()->sectionSize(int(at));
        if (size != header->sectionSize(section))
            header->resizeSection(section, size);
    }
}

void FileListController::tearDown()
{
    if (!table_)
        return;
    table_->selectionModel()->disconnect(this);
    table_->horizontalHeader()->disconnect(this);
    delete std::exchange(table_, nullptr);
}

void FileListController::selectionFromTable()
{
    if (syncingSelection_ || !tab_)
        return;
    const std::vector<qsizetype> rows = tableSelectedRows();
    if (items_.sharesRowsWith(tab_->displayItems())) {
        tab_->setSelectedRowsFromTable(rows);
        return;
    }
    // Sized once: a set grown row by row is hashed again at every doubling.
    QSet<QUrl> urls;
    urls.reserve(qsizetype(rows.size()));
    for (const qsizetype row : rows) {
        if (row < items_.size())
            urls.insert(items_[row].url);
    }
    tab_->setSelectionFromTable(std::move(urls));
}

void FileListController::sortFromHeader(int section, Qt::SortOrder order)
{
    if (syncingSort_)
        return;
    const std::optional<SortDescriptor> descriptor =
        tab_ && section >= 0 && section < columns_.size() && columns_[section].sortKey
            ? sortComparator(*columns_[section].sortKey, order == Qt::AscendingOrder)
            : std::nullopt;
    if (!descriptor) {
        // A column that does not sort leaves the order, and the indicator
        // goes back to the column that does.
        shownSort_.reset();
        if (state_)
            syncSortIndicator(state_->sortOrder);
        return;
    }
    shownSort_ = {*columns_[section].sortKey, descriptor->ascending};
    tab_->setSortOrder({*descriptor});
}

int FileListController::columnWidth(int section) const
{
    return table_->horizontalHeader()->sectionSize(section) - kIntercellSpacing;
}

void FileListController::clampColumn(int section, int size)
{
    // A column being hidden passes through 0; it keeps the width it had for
    // when it shows again.
    if (section < 0 || section >= columns_.size() || size == 0
        || table_->horizontalHeader()->isSectionHidden(section))
        return;
    const int clamped = clampedWidth(size - kIntercellSpacing, columns_[section]) + kIntercellSpacing;
    if (clamped != size)
        table_->horizontalHeader()->resizeSection(section, clamped);
}

} // namespace tarnwick
