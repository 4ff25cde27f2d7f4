// The half of ShadingView that follows its table and decides what to
// repaint: updates from the list, the hover row, scrolling, resizes, page
// swaps, theme changes and the selection restore.

#include "ui/filelist/ShadingView.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/notifications/AppNotifier.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QMouseEvent>
#include <QScrollBar>

#include <utility>

namespace tarnwick {
namespace {

int area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

} // namespace

ShadingView::ShadingView(QWidget& host, TableSource source, QObject* parent)
    : QObject(parent), host_(&host), source_(std::move(source)), liveUntil_(std::chrono::steady_clock::now())
{
    liveTimer_.setInterval(kLiveInterval);
    connect(&liveTimer_, &QTimer::timeout, this, &ShadingView::liveTick);
    connect(&AppNotifier::shared(), &AppNotifier::fileListPagesDidSwap, this, [this](QWidget* window) {
        if (host_ && window == (host_->window() == host_ ? nullptr : host_->window())) {
            attachToTable();
            fullRedraw();
        }
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &ShadingView::fullRedraw);
}

ShadingView::~ShadingView()
{
    detachFromTable();
}

void ShadingView::update(RowShading mode, double strength, const RowShadingBackground& background)
{
    findsTable_ = background.findsTable;
    attachToTable();
    if (mode != mode_) {
        mode_ = mode;
        fullRedraw();
    }
    if (strength != strength_) {
        strength_ = strength;
        fullRedraw();
    }
    if (background.sizes != sizes_) {
        sizes_ = background.sizes;
        fullRedraw();
    }
    const QSet<qint64> wasSelected = std::exchange(selectedRows_, background.selectedRows);
    invalidateRows(flippedRows(wasSelected));
    setDropRow(background.dropRow);
    if (background.focused != focused_) {
        focused_ = background.focused;
        invalidateRows(selectedRows_);
    }
    if (!background.contentKey || background.contentKey != contentKey_)
        fullRedraw();
    contentKey_ = background.contentKey;
    // A new row height lays the rows out anew; the bands follow.
    if (table_ && table_->verticalHeader()->defaultSectionSize() != rowHeight_) {
        rowHeight_ = table_->verticalHeader()->defaultSectionSize();
        liveRedraw();
    }
    updateSeparators();
    scheduleSelectionRestore();
}

bool ShadingView::stillCovers(const QTableView& table) const
{
    if (!host_ || table.isHidden() || table.window() != host_->window())
        return false;
    const QRect hostRect = host_->rect();
    const QRect tableRect(table.mapTo(host_, QPoint(0, 0)), table.size());
    return 2 * area(hostRect.intersected(tableRect)) > area(hostRect);
}

void ShadingView::attachToTable()
{
    if (table_ && !stillCovers(*table_))
        detachFromTable();
    if (!findsTable_ || table_ || !source_)
        return;
    QTableView* table = source_();
    if (!table || !stillCovers(*table))
        return;
    table_ = table;
    rowHeight_ = table->verticalHeader()->defaultSectionSize();
    // The selection is painted here: the table's own highlight is clear.
    QPalette palette = table->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Highlight, Qt::transparent);
    table->setPalette(palette);
    QWidget* viewport = table->viewport();
    viewport->installEventFilter(this);
    // The row under the pointer is followed without a button held.
    viewport->setMouseTracking(true);
    tableWatches_ = {
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] {
                    // The rows moved under the pointer and under the bands.
                    setHoverRow(std::nullopt);
                    fullRedraw();
                }),
        connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ShadingView::fullRedraw),
        // The table is half gone when it says so: it is not touched again,
        // and its viewport's filter goes with the viewport.
        connect(table, &QObject::destroyed, this,
                [this] {
                    table_ = nullptr;
                    detachFromTable();
                }),
    };
    updateSeparators();
    fullRedraw();
}

void ShadingView::detachFromTable()
{
    for (const QMetaObject::Connection& watch : std::as_const(tableWatches_))
        disconnect(watch);
    tableWatches_.clear();
    if (table_)
        table_->viewport()->removeEventFilter(this);
    table_ = nullptr;
    hoverRow_.reset();
    liveTimer_.stop();
}

void ShadingView::fullRedraw()
{
    if (table_)
        table_->viewport()->update();
}

void ShadingView::markRow(qint64 row, int grow)
{
    if (row < 0 || row >= rowCount())
        return;
    const QRect rect = rowRect(row).toAlignedRect().adjusted(-grow, -grow, grow, grow);
    table_->viewport()->update(rect);
}

QSet<qint64> ShadingView::flippedRows(const QSet<qint64>& wasSelected) const
{
    QSet<qint64> flipped;
    if (table_ && table_->isVisible()) {
        // Rows off screen are drawn as they scroll in: only the rows in view,
        // and one either side whose blocks join theirs, are told apart, so a
        // change of a big selection costs what a page holds.
        const RowRange visible = visibleRows();
        const qint64 end = std::min(rowCount(), visible.upper + 1);
        for (qint64 row = std::max<qint64>(0, visible.lower - 1); row < end; ++row) {
            if (wasSelected.contains(row) != selectedRows_.contains(row))
                flipped.insert(row);
        }
        return flipped;
    }
    if (wasSelected == selectedRows_)
        return flipped;
    flipped = wasSelected;
    flipped.unite(selectedRows_);
    flipped.subtract(QSet<qint64>(wasSelected).intersect(selectedRows_));
    return flipped;
}

void ShadingView::invalidateRows(const QSet<qint64>& rows)
{
    if (rows.isEmpty() || !table_)
        return;
    if (rows.size() > kMostRowsInvalidated || !table_->isVisible()) {
        fullRedraw();
        return;
    }
    // A row's block, its corners and its hairlines depend on its neighbours.
    QSet<qint64> marked;
    for (const qint64 row : rows) {
        for (qint64 near = row - 1; near <= row + 1; ++near)
            marked.insert(near);
    }
    for (const qint64 row : std::as_const(marked))
        markRow(row, 2);
}

void ShadingView::setHoverRow(std::optional<qint64> row)
{
    const std::optional<qint64> previous = std::exchange(hoverRow_, row);
    if (previous == row || !table_)
        return;
    if (row)
        markRow(*row, 1);
    if (previous)
        markRow(*previous, 1);
}

void ShadingView::setDropRow(std::optional<qint64> row)
{
    if (row == dropRow_)
        return;
    QSet<qint64> changed;
    if (dropRow_)
        changed.insert(*dropRow_);
    if (row)
        changed.insert(*row);
    dropRow_ = row;
    invalidateRows(changed);
}

void ShadingView::liveRedraw()
{
    fullRedraw();
    liveUntil_ = std::chrono::steady_clock::now() + kLivePeriod;
    if (!liveTimer_.isActive())
        liveTimer_.start();
}

void ShadingView::liveTick()
{
    fullRedraw();
    if (std::chrono::steady_clock::now() > liveUntil_)
        liveTimer_.stop();
}

void ShadingView::restoreSelection()
{
    if (!table_ || selectedRows_.isEmpty() || !table_->selectionModel()
        || table_->selectionModel()->hasSelection())
        return;
    const int rows = int(rowCount());
    const int columns = table_->model()->columnCount();
    QItemSelection selection;
    for (const qint64 row : std::as_const(selectedRows_)) {
        if (row >= 0 && row < rows && columns > 0)
            selection.select(table_->model()->index(int(row), 0), table_->model()->index(int(row), 0));
    }
    if (!selection.isEmpty())
        table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ShadingView::scheduleSelectionRestore()
{
    QMetaObject::invokeMethod(this, &ShadingView::restoreSelection, Qt::QueuedConnection);
    QTimer::singleShot(kRestoreAgain, this, &ShadingView::restoreSelection);
}

void ShadingView::updateSeparators()
{
    // The table's grid stands for its row separators: hidden under bands.
    if (!table_)
        return;
    const bool visible = !(mode_.isPerRow() && strength_ > 0);
    if (table_->showGrid() != visible)
        table_->setShowGrid(visible);
}

bool ShadingView::eventFilter(QObject* watched, QEvent* event)
{
    if (!table_ || watched != table_->viewport())
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        // Before the table paints, so its rows draw over the shading.
        QPainter painter(table_->viewport());
        paint(painter);
        break;
    }
    case QEvent::MouseMove: {
        const int row = table_->rowAt(int(static_cast<QMouseEvent*>(event)->position().y()));
        setHoverRow(row < 0 ? std::nullopt : std::optional<qint64>(row));
        break;
    }
    case QEvent::Leave:
        setHoverRow(std::nullopt);
        break;
    case QEvent::Resize:
        liveRedraw();
        break;
    case QEvent::Hide:
        setHoverRow(std::nullopt);
        break;
    default: break;
    }
    return false;
}

} // namespace tarnwick
