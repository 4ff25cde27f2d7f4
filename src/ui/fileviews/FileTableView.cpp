/*
 * Shows one tab's items in a QTableView and keeps the table and the tab in step both ways. The tab
 * holds the state: row selection, header clicks and field edits are written to it, and its signals
 * come back to set the selection, the sort arrow and the editors. A model reset runs the same
 * steps again, since rows and columns may have moved. The delegate paints from cell objects cached
 * by URL, while the editors are real widgets on the viewport that must be placed again whenever
 * the cells under them move.
 */
#include "ui/fileviews/FileTableView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/filelist/FileListCell.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListEditor.h"
#include "ui/filelist/TableColumnMemory.h"
#include "ui/filelist/ShadingView.h"
#include "ui/filelist/TableHeaderView.h"
#include "ui/fileviews/FieldCell.h"
#include "ui/fileviews/FieldChoicePicker.h"
#include "ui/fileviews/FileContextMenuHost.h"
#include "ui/fileviews/FileGridView.h"
#include "ui/fileviews/FileTableModel.h"
#include "ui/fileviews/InlineRenameField.h"
#include "ui/fileviews/MediaMetaCell.h"
#include "ui/fileviews/MediaTableChrome.h"
#include "ui/fileviews/NameCell.h"
#include "ui/fileviews/SizeCell.h"
#include "ui/fileviews/TagColorCell.h"
#include "ui/kit/ListPalette.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/panes/PaneDrop.h"

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// The room between a tag stripe and its cell's sides.
constexpr double kTagInset = 4;
// Between columns, as in the table file list: half before a cell's content.
constexpr int kSpacing = FileListController::kIntercellSpacing;
// The name's icon starts inside the selection block, not on its edge.
constexpr double kNameStart = ShadingView::kSideInset + 4;

// Where a cell draws in its section: the room between columns taken off.
QRectF contentRect(const QRect& section, int column)
{
    // The trailing side takes what integer halving leaves over, so the two sides add up to the
    // full spacing: a spacing of 5 would give 2 before the content and 3 after it.
    const int leading = kSpacing / 2;
    QRectF rect = QRectF(section).adjusted(leading, 0, -(kSpacing - leading), 0);
    // The further right of the two starts wins, so the fixed start can push the name inwards but
    // does not pull it back over the column spacing.
    if (column == 0)
        rect.setLeft(std::max(rect.left(), kNameStart));
    return rect;
}

// Names one field edit by a single string. syncFieldEditor compares it to see whether the open
// editor already belongs to the tab's edit, and the editor's onFinish to see whether that edit is
// still under way.
QString fieldKey(const QUrl& url, const QString& fieldID)
{
    return url.toString() + QLatin1Char('\n') + fieldID;
}

} // namespace

// The table itself: it hands its keys to the chrome, its double clicks to
// the chrome's open, clicks on field cells to the view, and judges drags
// and drops.
class FileTableView::Table : public QTableView {
public:
    Table(FileTableView& view)
        : QTableView(&view), view_(view)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The chrome gets each key first; what it does not take goes on to the switch below.
        if (view_.chrome_->handleKey(*event)) {
            event->accept();
            return;
        }
        // Ignoring an event hands it to the parent widget. QTableView has uses of its own for some
        // of these keys, Space for one changes the selection, so they must not reach it.
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Backspace: event->ignore(); return;
        default: QTableView::keyPressEvent(event);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A plain left press on a field cell stops here, so starting an edit leaves the row
        // selection alone. With Shift or Ctrl held the press goes to QTableView and selects as on
        // other cells. The keypad modifier is masked out because it does not make a click a
        // modified one.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && !(event->modifiers() & ~Qt::KeypadModifier) && index.isValid()
            && view_.model_->field(index.column())) {
            // The focus moves before the click is handled; taken afterwards, it would be pulled
            // away from an editor the click has just opened.
            setFocus(Qt::MouseFocusReason);
            view_.cellClicked(index.row(), index.column());
            event->accept();
            return;
        }
        QTableView::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Swallows double clicks on field cells, on empty space and with other buttons: the first
        // press on a field cell has already started its edit, and the second click should not open
        // the file as well.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || !index.isValid() || view_.model_->field(index.column())) {
            event->accept();
            return;
        }
        view_.chrome_->open({view_.model_->items()[index.row()].url});
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        view_.setHovered(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
        QTableView::mouseMoveEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        view_.setHovered(-1, -1);
        QTableView::leaveEvent(event);
    }

    void startDrag(Qt::DropActions) override
    {
        // The drag is built from the current row's item alone, whatever else is selected. No
        // current row, a row past the items or a null from dragData means that no drag starts.
        const QModelIndex index = currentIndex();
        if (!index.isValid() || index.row() >= view_.model_->items().size())
            return;
        QMimeData* data = FileGridView::dragData(view_.model_->items()[index.row()]);
        if (!data)
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // All three actions are offered with move as the default; the drop target settles which
        // one applies.
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Asks only whether there are URLs at all, since Qt sends no move events after a refused
        // enter. Whether a given spot takes them is decided anew in dragMoveEvent.
        if (view_.tab_ && event->mimeData()->hasUrls())
            event->accept();
        else
            event->ignore();
    }

    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // Runs for each move, so the hover follows the pointer: over a folder row it holds that
        // one folder, elsewhere it is emptied. The target can be dereferenced there because
        // dropTarget answers true only together with a URL.
        const auto [target, folderRow] = dropTarget(event->position().toPoint());
        view_.tab_->setDropHover(folderRow ? QHash<QUrl, qint64>{{*target, 1}} : QHash<QUrl, qint64>());
        const Qt::DropAction action =
            target ? PaneDrop::dropAction(*target, *event->mimeData(), event->modifiers()) : Qt::IgnoreAction;
        if (action == Qt::IgnoreAction) {
            event->ignore();
            return;
        }
        // The action is set before accepting, so that the one worked out from target and modifiers
        // replaces the one the source proposed.
        event->setDropAction(action);
        event->accept();
    }

    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        if (view_.tab_ && !view_.tab_->dropHover().isEmpty())
            view_.tab_->setDropHover({});
    }

    void dropEvent(QDropEvent* event) override
    {
        // Qt sends no leave event after a drop, so the folder's highlight is cleared by hand. The
        // handler does not use its parameter, which is why null will do.
        dragLeaveEvent(nullptr);
        // The target is worked out again from the drop point instead of being read from the hover,
        // which knows folder rows only and not the tab's own folder.
        const std::optional<QUrl> target = dropTarget(event->position().toPoint()).first;
        const QList<QUrl> urls = PaneDrop::droppedURLs(*event->mimeData());
        const Qt::DropAction action =
            target ? PaneDrop::dropAction(*target, *event->mimeData(), event->modifiers()) : Qt::IgnoreAction;
        // Promised files have no counterpart here: such a drop is not taken.
        if (action == Qt::IgnoreAction || urls.isEmpty()
            || !PaneDrop::drop(view_.app_, urls, target, view_.side_,
                               DropKeys::from(event->modifiers(), *event->mimeData()))) {
            event->ignore();
            return;
        }
        event->setDropAction(action);
        event->accept();
    }

private:
    // Where a drop at the point goes: the folder of a folder row that is no
    // package, else the tab's drop folder; and whether a folder row takes it.
    std::pair<std::optional<QUrl>, bool> dropTarget(QPoint point) const
    {
        if (!view_.tab_)
            return {std::nullopt, false};
        // Only the height of the point counts, so a drop beside the last column still hits the
        // row. The parent row, packages and plain files fall through to the tab's drop folder.
        const int row = rowAt(point.y());
        if (row >= 0 && row < view_.model_->items().size()) {
            const FileItem& item = view_.model_->items()[row];
            if (item.isDirectory && !item.isPackage && !item.isParentLink)
                return {item.url, true};
        }
        return {view_.tab_->dropFolderURL(), false};
    }

    FileTableView& view_;
};

// Paints every cell with the cell painters of the file views; the shading
// behind the table draws the selection.
class FileTableView::Delegate : public QStyledItemDelegate {
public:
    Delegate(FileTableView& view)
        : QStyledItemDelegate(&view), view_(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const FileTableModel& model = *view_.model_;
        // Several branches below read the tab, and the view may have none; a row beyond the items
        // has nothing to draw either.
        if (!index.isValid() || index.row() >= model.items().size() || !view_.tab_)
            return;
        const FileItem& item = model.items()[index.row()];
        // The selected state comes from the tab's URLs, not from the style option, so the tab
        // decides how a row looks.
        const RowContext row = RowContext::of(*view_.table_, view_.tab_->selection().contains(item.url));
        const QRectF rect = contentRect(option.rect, index.column());
        painter->save();
        switch (model.columnAt(index.column())) {
        case FileTableModel::name: view_.nameCell(index.row()).paint(*painter, rect, row); break;
        case FileTableModel::tag:
            TagColorCell::paint(*painter, rect.adjusted(kTagInset, 0, -kTagInset, 0), item);
            break;
        case FileTableModel::size: SizeCell::cell(item, view_.tab_->folderSizes(), row).paint(*painter, rect); break;
        case FileTableModel::modified: {
            FileListCell cell;
            cell.scale = row.scale;
            cell.text = FileTableModel::modifiedText(item);
            cell.font = Typography::narrowFont(row.scale.font);
            cell.ink = row.textInk(true);
            cell.paint(*painter, rect);
            break;
        }
        // Painting is what creates the name and media cells, so rows that have not been scrolled
        // into view cost no cell objects.
        case FileTableModel::media: view_.mediaCell(index.row(), index.column()).paint(*painter, rect, row); break;
        case FileTableModel::custom:
            if (const FieldDefinition* field = model.field(index.column())) {
                const bool hovered = view_.hovered_ == std::pair(index.row(), index.column());
                const std::optional<TabFields::FieldEdit>& edit = view_.tab_->fields().editingField();
                // Both parts must match: the same URL has one cell per field, and only the one
                // under edit is drawn as such.
                const bool editing = edit && edit->url == item.url && edit->fieldID == field->id;
                FieldCell::cell(item, *field, model.value(index.row(), *field), hovered, editing, row)
                    .paint(*painter, rect);
            }
        }
        painter->restore();
    }

    // The media cells' tips are their own state, not the model's.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid() || index.row() >= view_.model_->items().size()
            || !view_.model_->mediaField(index.column()))
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // An empty tip hides the tooltip explicitly; otherwise the text of a neighbouring cell
        // could stay on screen. Returning true tells Qt that the event is dealt with.
        const QString tip = view_.mediaCell(index.row(), index.column()).helpText();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }

private:
    FileTableView& view_;
};

// The picker anchor is built on the table's viewport, so `table_` has to be declared ahead of
// `pickerAnchor_` in the class: members are initialised in the order of declaration, not in the
// order of this list.
FileTableView::FileTableView(AppState& app, PaneSide side, FileTableKind kind, QWidget* parent,
                             std::shared_ptr<Clock> typingClock)
    : QWidget(parent)
    , app_(app)
    , side_(side)
    , table_(new Table(*this))
    , model_(new FileTableModel(kind, this))
    , pickerAnchor_(new QWidget(table_->viewport()))
{
    auto* header = new TableHeaderView(kSpacing, table_);
    table_->setHorizontalHeader(header);
    table_->setModel(model_);
    table_->setItemDelegate(new Delegate(*this));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt's own item editing stays off: field edits and renames are run by the tab, with editor
    // widgets that this view places itself.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(false);
    table_->setWordWrap(false);
    table_->setFrameShape(QFrame::NoFrame);
    // Without tracking, move events come only while a button is held, and the hovered cell would
    // not follow the pointer.
    table_->setMouseTracking(true);
    table_->setDragEnabled(true);
    table_->setAcceptDrops(true);
    table_->viewport()->setAcceptDrops(true);
    // Qt's indicator line would suggest dropping between rows, but a drop goes into a folder; the
    // tab's drop hover shows where.
    table_->setDropIndicatorShown(false);
    table_->setDragDropMode(QAbstractItemView::DragDrop);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    // The anchor lies over a cell just to give the popover a place to point at, so clicks must
    // pass through it to the table.
    pickerAnchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pickerAnchor_->hide();

    chrome_ = new MediaTableChrome(app, side, *this, *table_, std::move(typingClock));
    // The table is reached through a guarded pointer, so the callback yields null once the table
    // is gone.
    memory_ = new TableColumnMemory(
        *this, [table = QPointer<QTableView>(table_)]() -> QTableView* { return table.data(); }, app.d(), this);
    memory_->setTableName(tableName(kind));
    // The menus ask for the tab when they need it, which is why setTab has nothing to pass on to
    // them.
    menus_ = new FileContextMenuHost(app, side, *this, [this] { return tab_.data(); }, ThemedMenu::shared());

    connect(header, &QHeaderView::sectionClicked, this, &FileTableView::headerClicked);
    // setModel gives the table a new selection model, so this connection must come after it and
    // would have to be made again if the model were ever replaced.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileTableView::selectionFromTable);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Name cells take their item only when made, so all of them go. Media cells stay for URLs
        // that are still listed, which keeps their facts on screen until newer ones are read.
        qDeleteAll(nameCells_);
        nameCells_.clear();
        forgetUnlistedMediaCells();
        // The header's hint covers the content alone; the spacing that contentRect takes off again
        // is added here, so a column keeps its full ideal width for drawing.
        for (int column = 0; column < model_->columnCount(); ++column)
            table_->setColumnWidth(
                column, model_->headerData(column, Qt::Horizontal, Qt::SizeHintRole).toSize().width() + kSpacing);
        // A reset empties Qt's selection without a selectionChanged signal, so the tab's selection
        // is untouched by it and can be laid back onto the new rows by URL.
        selectionFromTab();
        sortOrderFromTab();
        syncFieldEditor();
        renamingChanged();
        // Attaching comes after the width loop, which would otherwise write over any widths put in
        // place here.
        memory_->attach();
    });
    const auto relayouting = [this] { relayout(); };
    connect(&app_, &AppState::listFontSizeChanged, this, relayouting);
    connect(&app_, &AppState::listRowSpacingChanged, this, relayouting);
    connect(&app.pane(side).focus(), &PaneFocus::isOnChanged, table_->viewport(),
            [this] { table_->viewport()->update(); });
    const auto restyle = [this] {
        // The platform's scroll bars take the theme's colours from the palette.
        table_->setPalette(listPalette(table_->palette()));
        relayout();
    };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyle);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    // The theme signals fire only on a change, so the first palette is set directly.
    table_->setPalette(listPalette(table_->palette()));
    // The editors take their place from cell rectangles, which shift when rows scroll or a column
    // is resized.
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditors(); });
    connect(header, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    relayout();
}

FileTableView::~FileTableView()
{
    // The tab can outlive this view, and QObject would drop these connections only after this
    // class's own members are gone. Cutting them first keeps a late signal from reaching a
    // half-destroyed view.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    // The column memory and the chrome watch the table and its children:
    // they go while the table is whole, not while it deletes its children.
    delete memory_;
    delete chrome_;
}

bool FileTableView::enabled(const Defaults& defaults)
{
    return defaults.flag(QStringLiteral("classicFileList"));
}

QString FileTableView::tableName(FileTableKind kind)
{
    // The names are keys to stored column widths: with a changed name, a table no longer finds the
    // widths kept under the old one.
    switch (kind) {
    case FileTableKind::files: break;
    case FileTableKind::images: return QStringLiteral("images");
    case FileTableKind::video: return QStringLiteral("video");
    case FileTableKind::slides: return QStringLiteral("slides");
    }
    return QStringLiteral("list");
}

double FileTableView::fontSize(double listFontSize)
{
    // Clamps first, then doubles, rounds and halves to land on half points: 12.3 becomes 24.6,
    // then 25, then 12.5. A size of 20 gives 18, and 10.2 gives 10.
    if (listFontSize <= 10)
        return 10;
    return std::round(std::min(listFontSize, 18.0) * 2) / 2;
}

double FileTableView::spacing(double listRowSpacing)
{
    // 3.4 gives 3, 20 gives 16 and -9 gives -8. The lower bound matters to rowHeight, where it
    // cancels the fixed 8 points exactly.
    if (listRowSpacing <= -8)
        return -8;
    return std::round(std::min(listRowSpacing, 16.0));
}

double FileTableView::rowHeight(double iconSize, double fontSize, double spacing)
{
    // With an icon of 16 and a font of 13 the text needs 16.9, so the row is 17 + 8 = 25 at
    // spacing 0. At the smallest spacing of -8 it is 17, still as tall as its rounded content.
    return std::round(std::max(iconSize, 1.3 * fontSize)) + 8 + spacing;
}

QTableView& FileTableView::table() const
{
    return *table_;
}

void FileTableView::setTab(TabModel* tab, double iconSize)
{
    const bool newSize = iconSize != iconSize_;
    iconSize_ = iconSize;
    if (tab != tab_) {
        // `tab_` and the icon size are set before the model gets the tab, because a model reset
        // runs handlers that read both. The model therefore comes last, after the signals and the
        // chrome are on the new tab.
        tab_ = tab;
        watchTab();
        chrome_->setTab(tab);
        model_->setTab(tab);
    }
    // The font and spacing have their own signals, but the icon size arrives only here, so a
    // change to it must start the relayout.
    if (newSize)
        relayout();
}

void FileTableView::watchTab()
{
    // The old tab's connections go first, even when there is no new tab; otherwise a tab no longer
    // shown would still move the selection and the editors.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    if (!tab_)
        return;
    TabModel* tab = tab_;
    const auto repaint = [this] { table_->viewport()->update(); };
    tabWatch_ = {
        connect(&tab->selectionState(), &TabSelection::selectionChanged, this, &FileTableView::selectionFromTab),
        connect(&tab->displayOptions(), &TabDisplayOptions::sortOrderChanged, this, &FileTableView::sortOrderFromTab),
        connect(&tab->fields(), &TabFields::editingFieldChanged, this, &FileTableView::syncFieldEditor),
        connect(tab, &TabModel::renamingChanged, this, &FileTableView::renamingChanged),
        connect(&tab->listing(), &TabListing::dropHoverChanged, table_->viewport(), repaint),
    };
}

void FileTableView::relayout()
{
    const double font = fontSize(app_.listFontSize());
    const double space = spacing(app_.listRowSpacing());
    scale_ = ListScale{iconSize_, font, space};
    ViewEnvironment::set<ListScaleKey>(*table_, scale_);
    const int height = int(rowHeight(iconSize_, font, space));
    // A style's own minimum section size may be larger than a tight row, so the floor is lowered
    // before the height is set.
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setDefaultSectionSize(height);
    // Name cells were given the icon size when made and would keep the old one. They are dropped
    // here and made again as they are next painted or measured.
    qDeleteAll(nameCells_);
    nameCells_.clear();
    table_->viewport()->update();
    placeEditors();
}

std::optional<int> FileTableView::rowOf(const QUrl& url) const
{
    const DisplayRows& items = model_->items();
    // A linear search, so it costs more the longer the listing is. It answers with the first
    // match, and with none when the URL is not listed.
    for (qsizetype at = 0; at < items.size(); ++at) {
        if (items[at].url == url)
            return int(at);
    }
    return std::nullopt;
}

NameCell& FileTableView::nameCell(int row)
{
    const FileItem& item = model_->items()[row];
    // Looking up a new URL inserts a null and yields a reference to that slot, so assigning `cell`
    // also stores it. No other insertion may come between, as it could move the slot. The row must
    // be a valid one.
    NameCell*& cell = nameCells_[item.url];
    if (!cell) {
        cell = new NameCell(this);
        connect(cell, &NameCell::changed, table_->viewport(), [this] { table_->viewport()->update(); });
        cell->show(item, iconSize_, tab_);
    }
    return *cell;
}

MediaMetaCell& FileTableView::mediaCell(int row, int column)
{
    const FileItem& item = model_->items()[row];
    // The column is part of the key because one file has several media cells. It must be a media
    // column: for any other, mediaField is empty and may not be dereferenced.
    MediaMetaCell*& cell = mediaCells_[{item.url, column}];
    if (!cell) {
        cell = new MediaMetaCell(*model_->mediaField(column), this);
        // Only the row whose facts came is drawn again.
        connect(cell, &MediaMetaCell::changed, table_->viewport(), [this, url = item.url] {
            // The row is looked up by URL when the facts arrive, not when the cell is made, since
            // a re-sort may have moved it meanwhile. If the file is no longer listed, nothing is
            // redrawn.
            if (const std::optional<int> at = rowOf(url))
                table_->viewport()->update(table_->visualRect(model_->index(*at, 0))
                                               .united(table_->visualRect(model_->index(*at, model_->columnCount() - 1))));
        });
    }
    // A listing may bring the same URL with a newer date: the cell reads it again.
    cell->show(item);
    return *cell;
}

void FileTableView::forgetUnlistedMediaCells()
{
    // Collecting the URLs once keeps the pass over the cells from searching the whole listing for
    // each of them.
    QSet<QUrl> listed;
    for (const FileItem& item : model_->items())
        listed.insert(item.url);
    for (auto it = mediaCells_.begin(); it != mediaCells_.end();) {
        if (listed.contains(it.key().first)) {
            ++it;
            continue;
        }
        // The cell is deleted while the iterator still points at its entry; erase then gives the
        // next entry, so the loop must not advance a second time.
        delete it.value();
        it = mediaCells_.erase(it);
    }
}

void FileTableView::selectionFromTab()
{
    // `syncing_` breaks the loop between the two selections: each side signals when the other
    // writes to it, and the echo returns here or in selectionFromTable without effect.
    if (!tab_ || syncing_)
        return;
    const QSet<QUrl>& selection = tab_->selection();
    QItemSelection rows;
    std::optional<int> first;
    const DisplayRows& items = model_->items();
    for (qsizetype at = 0; at < items.size(); ++at) {
        if (selection.contains(items[at].url)) {
            // The whole row is selected, first column to last, because selectedRows reports only
            // rows in which every column is selected. Selected URLs without a row here are passed
            // over.
            rows.select(model_->index(int(at), 0), model_->index(int(at), model_->columnCount() - 1));
            first = first.value_or(int(at));
        }
    }
    syncing_ = true;
    QItemSelectionModel& model = *table_->selectionModel();
    model.select(rows, QItemSelectionModel::ClearAndSelect);
    // Shift+clicks and arrows go on from the current row, which a new
    // listing (a re-sort) leaves unset or on another item: it moves to a
    // selected item, found by its URL.
    if (first && !model.isRowSelected(model.currentIndex().row(), {}))
        model.setCurrentIndex(model_->index(*first, 0), QItemSelectionModel::NoUpdate);
    syncing_ = false;
    table_->viewport()->update();
}

void FileTableView::selectionFromTable()
{
    if (!tab_ || syncing_)
        return;
    // The set is built afresh from the table's rows, as URLs, so that it still holds after a
    // re-sort has given the items other row numbers.
    QSet<QUrl> selection;
    const DisplayRows& items = model_->items();
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        if (index.row() < items.size())
            selection.insert(items[index.row()].url);
    }
    syncing_ = true;
    tab_->setSelectionFromTable(std::move(selection));
    syncing_ = false;
    table_->viewport()->update();
}

void FileTableView::sortOrderFromTab()
{
    if (!tab_)
        return;
    QHeaderView& header = *table_->horizontalHeader();
    const QList<SortDescriptor>& order = tab_->sortOrder();
    // Only columns before the first field are tried, as fields have no sort key. A media column's
    // empty key equals no real key, so it is passed over by the comparison. Only the leading
    // descriptor of the order gets an arrow.
    for (int column = 0; column < model_->firstField(); ++column) {
        if (!order.isEmpty() && model_->sortKey(column) == order.first().key) {
            header.setSortIndicator(column, order.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
    // Section -1 takes the arrow off the header when no column matches the order.
    header.setSortIndicator(-1, Qt::AscendingOrder);
}

void FileTableView::headerClicked(int column)
{
    if (!tab_)
        return;
    if (const std::optional<FileItemKey> key = model_->sortKey(column)) {
        const QList<SortDescriptor>& order = tab_->sortOrder();
        // Only the leading key counts as the same column: with Size ascending, a click on Size
        // gives descending, and a click on Name then starts ascending. The new order holds this
        // one descriptor alone.
        const bool again = !order.isEmpty() && order.first().key == *key;
        tab_->setSortOrder({SortDescriptor{*key, again ? !order.first().ascending : true}});
    }
    // The header turned its indicator itself; the tab's order is what counts.
    sortOrderFromTab();
}

void FileTableView::cellClicked(int row, int column)
{
    const FieldDefinition* field = model_->field(column);
    if (!tab_ || !field || row >= model_->items().size() || model_->items()[row].isParentLink)
        return;
    // The press did not go through QTableView's own handling, so the pane is made the active one
    // here, before any edit or popover opens.
    app_.setActiveSide(side_);
    if (field->kind == FieldDefinition::Kind::choice)
        openChoices(row, *field);
    else
        tab_->beginFieldEdit(model_->items()[row].url, field->id);
}

void FileTableView::setHovered(int row, int column)
{
    if (std::pair(row, column) == hovered_)
        return;
    // Both the cell left and the cell entered are redrawn, but only if they are field cells, since
    // the delegate passes the hover to no others.
    const auto was = std::exchange(hovered_, {row, column});
    for (const auto& [atRow, atColumn] : {was, hovered_}) {
        if (atRow >= 0 && model_->field(atColumn))
            table_->viewport()->update(table_->visualRect(model_->index(atRow, atColumn)));
    }
}

void FileTableView::syncFieldEditor()
{
    const std::optional<TabFields::FieldEdit> edit = tab_ ? tab_->fields().editingField() : std::nullopt;
    const FieldDefinition* field = nullptr;
    std::optional<int> row;
    if (edit) {
        // The edit needs both a row and a column in the current listing and schema. If either is
        // missing the editor closes, while the tab's own edit state is left as it is.
        row = rowOf(edit->url);
        for (int column = model_->firstField(); column < model_->columnCount(); ++column) {
            if (model_->field(column)->id == edit->fieldID)
                field = model_->field(column);
        }
    }
    // A choice field never edits as text.
    if (!edit || !row || !field || field->kind != FieldDefinition::Kind::text) {
        fieldEditorKey_.clear();
        // This can run inside the editor's own onFinish, when ending the edit makes the tab
        // signal, so the widget is deleted later and not under its running call. The pointer is
        // cleared at once because the focus step in onFinish tests it before handing focus back.
        if (fieldEditor_)
            fieldEditor_->deleteLater();
        fieldEditor_.clear();
        table_->viewport()->update();
        return;
    }
    const QString key = fieldKey(edit->url, edit->fieldID);
    // Still the same cell, as after a re-sort: the editor is only moved, so the typed text and the
    // caret survive.
    if (fieldEditor_ && fieldEditorKey_ == key) {
        placeEditors();
        return;
    }
    if (fieldEditor_)
        fieldEditor_->deleteLater();
    fieldEditorKey_ = key;
    auto* editor = new FileListEditor(tab_->fields().fieldDraft(), field->name, table_->viewport());
    editor->setFont(Typography::contentFont(scale_.font));
    // The caret is in the field at once, after the value.
    editor->selectOnAppear = FileListEditor::Appearing{.range = {}, .toEnd = true};
    // The callbacks hold guarded pointers because the tab or the view may go before the editor
    // does.
    QPointer<TabModel> tab = tab_;
    editor->onChange = [tab](const QString& now) {
        if (tab)
            tab->fields().setFieldDraft(now);
    };
    editor->onFinish = [this, view = QPointer<FileTableView>(this), tab, key](bool commit) {
        if (!view || !tab)
            return;
        // Only the edit still under way ends: after Escape, or once another
        // cell took the tab's edit, leaving stores nothing.
        const std::optional<TabFields::FieldEdit>& editing = tab->fields().editingField();
        if (!editing || fieldKey(editing->url, editing->fieldID) != key)
            return;
        if (commit) {
            tab->commitFieldEdit();
        } else {
            tab->fields().setEditingField(std::nullopt);
            tab->fields().setFieldDraft(QString());
        }
        // The focus returns one turn of the event loop later, and only if no editor is open by
        // then; a click straight into another field cell thus keeps the focus in its new editor.
        QTimer::singleShot(0, view, [view] {
            if (view && view->window() && !view->fieldEditor_)
                view->table_->setFocus(Qt::OtherFocusReason);
        });
    };
    // placeEditors works through this member, so it is set first; the editor is then shown already
    // in its place.
    fieldEditor_ = editor;
    placeEditors();
    editor->show();
    table_->viewport()->update();
}

void FileTableView::openChoices(int row, const FieldDefinition& field)
{
    // URL and field are copied into the callbacks, since the row and the model's field list may
    // change while the popover is open.
    const QUrl url = model_->items()[row].url;
    // The field's place in the schema is added to the first field column: in the file table, with
    // four fixed columns, the third field is at 4 + 2 = 6.
    const int column = model_->firstField()
                       + int(std::ranges::find(model_->fields(), field.id, &FieldDefinition::id) - model_->fields().begin());
    pickerAnchor_->setGeometry(table_->visualRect(model_->index(row, column)));
    if (picker_)
        picker_->deleteLater();
    QPointer<TabModel> tab = tab_;
    picker_ = new ThemedPopover(
        *pickerAnchor_,
        [this, tab, url, field]() -> QWidget* {
            // The value is read when the popover asks for its content, so the picker starts from
            // what the tab holds at that moment.
            const QString value = tab ? tab->fields().fieldValues().value(url).value(field.id) : QString();
            return new FieldChoicePicker(field, value, [this, tab, url, id = field.id](const QString& name) {
                if (tab)
                    tab->setFieldValue(name, id, url);
                if (picker_)
                    picker_->setPresented(false);
            });
        },
        Qt::BottomEdge);
    pickerAnchor_->show();
    picker_->setPresented(true);
}

void FileTableView::renamingChanged()
{
    if (!tab_ || !tab_->renaming()) {
        table_->viewport()->update();
        return;
    }
    // A rename field that is still there is kept. When the renamed file has no row yet, nothing is
    // made now; the next model reset calls this again and finds it if it has been listed.
    if (!renameField_) {
        const std::optional<int> row = rowOf(*tab_->renaming());
        if (!row)
            return;
        renameField_ = new InlineRenameField(app_, *tab_, model_->items()[*row], scale_.font, false, table_->viewport());
        placeEditors();
        renameField_->show();
    }
    table_->viewport()->update();
}

void FileTableView::placeEditors()
{
    // Each half does nothing without its widget and a matching tab state, so this can be called at
    // any time, also from relayout in the constructor.
    if (fieldEditor_ && tab_ && tab_->fields().editingField()) {
        const TabFields::FieldEdit edit = *tab_->fields().editingField();
        if (const std::optional<int> row = rowOf(edit.url)) {
            for (int column = model_->firstField(); column < model_->columnCount(); ++column) {
                if (model_->field(column)->id != edit.fieldID)
                    continue;
                const QRectF cell = contentRect(table_->visualRect(model_->index(*row, column)), column);
                // The frame is computed for a cell at the origin and then moved to the cell's
                // corner in the viewport. toAlignedRect rounds outwards, so a fractional frame is
                // not cut short.
                const QRectF frame = FileListCell::editorFrame(false, 0, cell.size(), scale_);
                fieldEditor_->setGeometry(frame.translated(cell.topLeft()).toAlignedRect());
            }
        }
    }
    if (renameField_ && tab_ && tab_->renaming()) {
        if (const std::optional<int> row = rowOf(*tab_->renaming())) {
            const QRectF cell =
                contentRect(table_->visualRect(model_->index(*row, 0)), 0);
            // This may make the name cell anew, as relayout has just dropped them all when it
            // calls here.
            const QRectF frame = nameCell(*row).fieldFrame(cell.size(), scale_);
            renameField_->setGeometry(frame.translated(cell.topLeft()).toAlignedRect());
        }
    }
}

void FileTableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the table, so it is stretched over the whole view by hand before the
    // editors are placed on it.
    table_->setGeometry(rect());
    placeEditors();
}

void FileTableView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the active pane's table takes the focus; a table appearing in the other pane must not
    // draw the keys to itself.
    if (app_.activeSide() == side_)
        table_->setFocus(Qt::OtherFocusReason);
}

} // namespace tarnwick
