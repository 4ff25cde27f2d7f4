/*
 * Lays the search results out as equal cells in a list view, draws them through kept images, and
 * turns mouse input into opening, a context menu or a file drag. A paint runs from the list
 * through CellDelegate to paintCell, which finds or makes the row's entry; paintEvent then prunes
 * entries out of sight. Entries are kept by load key, not by row, so a picture can survive a new
 * list. relayout must have set the columns and grid size before prune can tell rows from scroll
 * positions. A model reset must empty the row keys before the next paint.
 */
#include "ui/visualsearch/ResultGrid.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/visualsearch/ResultActions.h"
#include "ui/visualsearch/ResultCell.h"
#include "ui/visualsearch/VisualSearchResults.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Paints a row as its ResultCell inside the gap around it; its size is the
// grid's, so every point of the grid belongs to one row.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(ResultGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // paintCell dereferences the row's match, so a row without one has to stop here.
        if (!grid_.results().match(index.row()))
            return;
        // Half the gap, recovered as the difference between the item's width and its cell's: the
        // window form's gap of 10 leaves 5 on each side.
        const int half = (option.rect.width() - grid_.cellRect(index.row()).width()) / 2;
        grid_.paintCell(*painter, option.rect.adjusted(half, half, -half, -half), index.row());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return grid_.gridSize(); }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                   const QModelIndex& index) override
    {
        const VisualQuery::Match* match = grid_.results().match(index.row());
        const QString text = match ? ResultCell::toolTip(match->asset) : QString();
        // An empty text also takes down a tooltip still showing from the cell before.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), text, view->viewport());
        event->accept();
        return true;
    }

private:
    ResultGrid& grid_;
};

} // namespace

// Empty services are enough here: each ResultThumb fills in the shared ones for itself.
ResultGrid::ResultGrid(VisualSearchResults& results, Form form, ResultActions* actions, QWidget* parent)
    : ResultGrid(results, form, actions, ResultThumb::Services(), parent)
{
}

ResultGrid::ResultGrid(VisualSearchResults& results, Form form, ResultActions* actions,
                       ResultThumb::Services thumbs, QWidget* parent)
    : QListView(parent), results_(results), form_(form), actions_(actions), thumbServices_(std::move(thumbs))
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Lets the list measure one item for all; it holds because sizeHint gives the same size for
    // every row.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover, false);
    setMouseTracking(false);
    if (form_ == Form::window) {
        // Always shown, so the columns never flip with the scroll bar.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Each cell already has half a gap around it, so the margin supplies the rest of the
        // padding: 8 - 10 / 2 = 3, and 3 + 5 puts the outer cells 8 points in.
        const int margin = kWindowPadding - kWindowGap / 2;
        setViewportMargins(margin, margin, margin, margin);
        // The panel's own colour, filled by the viewport: an opaque
        // viewport scrolls and repaints without the panel under it.
        viewport()->setAutoFillBackground(true);
        fillBackground();
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The view does not own its delegate; the delegate's parent, this grid, frees it.
    setItemDelegate(new CellDelegate(*this));
    setModel(&results_);
    // A new list may show a file again with other reasons or marks, and a
    // new theme draws every cell anew.
    const auto redraw = [this] {
        // Row numbers may now stand for other files, so their keys go. The entries stay, and a
        // file that shows up again under the same load key keeps its loaded picture; the next
        // prune drops the rest.
        keys_.clear();
        fillBackground();
        // A null cell makes paintCell draw in full, even where size and picture are unchanged.
        for (Entry& kept : thumbs_)
            kept.cell = QImage();
        // Forced, because a new row count changes the tab form's height at the same width.
        relayout(true);
        viewport()->update();
    };
    connect(&results_, &QAbstractItemModel::modelReset, this, redraw);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, redraw);
    if (actions_) {
        themedContextMenuAt(*this, [this](MenuModel& menu, QPoint point) {
            // A point in a gap has no row, and the menu is left unfilled.
            const std::optional<int> row = rowAt(point);
            if (const VisualQuery::Match* match = row ? results_.match(*row) : nullptr)
                actions_->fillMenu(menu, *match);
        });
    }
    relayout(true);
}

ResultGrid::~ResultGrid() = default;

// The Base colour serves twice: the viewport fills itself with it, and paintCell lays it under
// each kept cell. It therefore has to be current before cells are drawn anew.
void ResultGrid::fillBackground()
{
    if (form_ != Form::window)
        return;
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, Theme::pane().resolve());
    viewport()->setPalette(colours);
}

int ResultGrid::gap() const { return form_ == Form::window ? kWindowGap : kTabGap; }

// In viewport coordinates, so the answer moves with scrolling. Both gaps are even, and halving
// loses nothing; an odd gap of 11 would halve to 5 and make the cell one point wider than
// cellWidth_.
QRect ResultGrid::cellRect(int row) const
{
    const int half = gap() / 2;
    return visualRect(results_.index(row)).adjusted(half, half, -half, -half);
}

// indexAt answers for the whole grid square, gap included, so the point is tested against the cell
// itself as well.
std::optional<int> ResultGrid::rowAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !cellRect(index.row()).contains(point))
        return std::nullopt;
    return index.row();
}

// Finds or makes the entry of a row, which must have a match. The thumb is a child of the grid,
// and the entry only points to it, so whoever erases an entry deletes the thumb first. The
// returned reference holds only until thumbs_ gains or loses an entry.
ResultGrid::Entry& ResultGrid::entry(int row)
{
    const QString& key = keyOf(row);
    Entry& made = thumbs_[key];
    made.row = row;
    if (!made.thumb) {
        const VisualQuery::Match& match = *results_.match(row);
        made.thumb = new ResultThumb(ResultCell::url(match), ResultCell::thumbTime(match), thumbServices_, this);
        // The lambda keeps a copy of the key and looks the entry up when the picture arrives, as
        // entries can move within the hash and the row may have changed since.
        connect(made.thumb, &ResultThumb::changed, this, [this, key] {
            const Entry found = thumbs_.value(key);
            // The list may have become shorter since the row was noted, so the row is checked
            // before it is used.
            if (found.thumb && results_.match(found.row))
                viewport()->update(visualRect(results_.index(found.row)));
        });
    }
    return made;
}

// Works keys out on first use, one per row. An empty string can mark a key not yet made because a
// load key contains at least the "|". A changed row count discards all keys here; a new list of
// equal length relies on the clearing at model reset.
const QString& ResultGrid::keyOf(int row)
{
    if (keys_.size() != results_.rowCount())
        keys_ = QList<QString>(results_.rowCount());
    QString& key = keys_[row];
    if (key.isEmpty()) {
        const VisualQuery::Match& match = *results_.match(row);
        key = ResultThumb::loadKey(ResultCell::url(match), ResultCell::thumbTime(match));
    }
    return key;
}

// Does the least work that brings the kept cell up to date: a full drawing when there is none of
// this size, the thumbnail alone when just the picture changed, and otherwise a plain copy to the
// screen.
void ResultGrid::paintCell(QPainter& painter, const QRect& rect, int row)
{
    Entry& kept = entry(row);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The cell is kept in device pixels to stay sharp: a width of 131 at ratio 1.5 is 196.5,
    // rounded to 197. Moving to a screen with another ratio changes this size and so forces a full
    // drawing.
    const QSize pixels(int(std::lround(rect.width() * ratio)), int(std::lround(rect.height() * ratio)));
    const QRectF area(QPointF(0, 0), QSizeF(rect.size()));
    // Stands for the image's content: a newly applied picture brings another key, with no pixels
    // compared.
    const qint64 picture = kept.thumb->image().cacheKey();
    const bool fresh = kept.cell.isNull() || kept.cell.size() != pixels;
    if (fresh) {
        // On the window form's opaque fill the cell is drawn over that
        // fill and then copied, never blended: blending costs the raster
        // engine a round of its worker threads per cell.
        const QColor ground = viewport()->autoFillBackground() ? viewport()->palette().color(QPalette::Base)
                                                                : QColor(Qt::transparent);
        kept.cell = QImage(pixels, ground.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, ResultCell paints in points, and the copy below covers rect's size
        // rather than the pixel size.
        kept.cell.setDevicePixelRatio(ratio);
        kept.cell.fill(ground.alpha() == 255 ? ground : QColor(Qt::transparent));
        // This painter has to end before the image is drawn below; the block's scope sees to that.
        QPainter cell(&kept.cell);
        ResultCell::paint(cell, area, *results_.match(row), kept.thumb);
    } else if (kept.cellPicture != picture) {
        // Only the picture came: the texts stay as drawn.
        QPainter cell(&kept.cell);
        ResultCell::paintThumbnail(cell, area, *results_.match(row), kept.thumb);
    }
    kept.cellPicture = picture;
    painter.drawImage(rect.topLeft(), kept.cell);
}

// The caller owns the returned data until a QDrag takes it over.
QMimeData* ResultGrid::dragData(const QUrl& file)
{
    auto* data = new QMimeData;
    data->setUrls({file});
    return data;
}

// Derives columns, cell width and grid size from the width. In the window form 500 points give 500
// / (130 + 10) = 3 columns, and cells of 500 / 3 - 10 = 156; three squares of 166 take 498, so the
// third still fits. Below one least cell, say at 100, there is one column of 130, wider than the
// viewport.
void ResultGrid::relayout(bool force)
{
    // The list lays its cells out into its largest viewport less an always
    // shown bar, also where the bars lie over the viewport: the columns are
    // counted in the same width, or the two disagree on where a row ends.
    const int width = std::min(viewport()->width(), maximumViewportSize().width());
    // Also ends the round started by setFixedHeight below, whose resize comes back with the same
    // width.
    if (!force && width == laidWidth_)
        return;
    laidWidth_ = width;
    const int least = form_ == Form::window ? kWindowLeast : kTabLeast;
    columns_ = std::max(1, width / (least + gap()));
    cellWidth_ = std::max(least, width / columns_ - gap());
    const QSize grid(cellWidth_ + gap(), ResultCell::height() + gap());
    if (grid != gridSize())
        setGridSize(grid);
    if (form_ == Form::tab) {
        // Lines of cells, rounded up: 7 results in 3 columns make (7 + 2) / 3 = 3. No results make
        // 0, and the tab form shrinks to no height.
        const int rows = (results_.rowCount() + columns_ - 1) / columns_;
        setFixedHeight(rows * grid.height());
    }
}

void ResultGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout(false);
}

// Pruning comes after the base has painted, since painting is what makes entries. Scrolling paints
// too, so it needs no handling of its own.
void ResultGrid::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    prune();
}

// Turns the visible part into a range of rows by arithmetic, which relies on equal row heights and
// on columns_ matching the list's own wrapping. With rows 200 high, 3 columns, a scroll offset of
// 500 and 0 to 399 visible, top is 300 and bottom 1099, so rows 3 to 17 are kept.
void ResultGrid::prune()
{
    QSet<QString> keep;
    // The visible region is also clipped by the widgets around the grid, which is what bounds the
    // tab form, where the viewport is as tall as all rows. When it is empty, every entry goes.
    const QRect visible = viewport()->visibleRegion().boundingRect();
    const int rowHeight = std::max(1, gridSize().height());
    if (!visible.isEmpty()) {
        // One row of overscan each way, so a small scroll back finds its
        // pictures.
        const int top = std::max(0, visible.top() + verticalOffset() - rowHeight);
        const int bottom = visible.bottom() + verticalOffset() + rowHeight;
        const int first = top / rowHeight * columns_;
        const int end = std::min(results_.rowCount(), (bottom / rowHeight + 1) * columns_);
        // Asks for keys, not entries, so overscan rows that were never drawn start no load.
        for (int row = first; row < end; ++row)
            keep.insert(keyOf(row));
    }
    for (auto it = thumbs_.begin(); it != thumbs_.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        // The entry does not own its thumb. Deleting it also cuts its connection, and a load still
        // running finds it gone.
        delete it->thumb;
        it = thumbs_.erase(it);
    }
}

// The base class is not called, so the list starts no selection or drag of its own. A press in a
// gap leaves both fields empty, and no drag can follow.
void ResultGrid::mousePressEvent(QMouseEvent* event)
{
    // No selection: a press only remembers where a drag may start.
    pressed_.reset();
    pressedRow_.reset();
    if (event->button() == Qt::LeftButton) {
        pressedRow_ = rowAt(event->position().toPoint());
        if (pressedRow_)
            pressed_ = event->position().toPoint();
    }
    event->accept();
}

void ResultGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !pressedRow_ || !(event->buttons() & Qt::LeftButton))
        return;
    // The distance is the sum of both axes: 6 across and 5 down count as 11.
    if ((event->position().toPoint() - *pressed_).manhattanLength() < QApplication::startDragDistance())
        return;
    const VisualQuery::Match* match = results_.match(*pressedRow_);
    // Cleared before exec, which runs its own event loop until the drop; the release that ends the
    // drag may not reach this widget, and a later move must not start a second drag.
    pressed_.reset();
    pressedRow_.reset();
    if (!match)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData(ResultCell::url(*match)));
    // Copy is the only action offered, so a target is not invited to move the file.
    drag->exec(Qt::CopyAction);
}

void ResultGrid::mouseReleaseEvent(QMouseEvent* event)
{
    pressed_.reset();
    pressedRow_.reset();
    event->accept();
}

// Qt delivers the second press of a double-click here and not to mousePressEvent, so pressed_
// stays empty and that press cannot begin a drag.
void ResultGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !actions_)
        return;
    const std::optional<int> row = rowAt(event->position().toPoint());
    if (const VisualQuery::Match* match = row ? results_.match(*row) : nullptr) {
        // The copy outlives a dismissal that takes this grid with it.
        const VisualQuery::Match held = *match;
        actions_->open(held);
    }
}

void ResultGrid::wheelEvent(QWheelEvent* event)
{
    // The tab form's column scrolls, not the grid inside it.
    if (form_ == Form::tab) {
        // An ignored wheel event travels on to the parent widget.
        event->ignore();
        return;
    }
    QListView::wheelEvent(event);
}

} // namespace tarnwick
