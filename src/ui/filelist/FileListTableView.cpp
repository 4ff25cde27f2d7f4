/*
 * Turns the Qt events of one list page into calls on its controller and decides what is left to
 * QTableView. The mouse handlers share pendingOpen_: a double click fills it, a move past the
 * threshold empties it and starts a drag, and a release takes it and opens the row. The table's
 * own drags gather the selected rows and go through dragRows. Drags over the table are judged at
 * each move and once more at the drop.
 */
#include "ui/filelist/FileListTableView.h"

#include "ui/filelist/FileListController.h"
#include "ui/kit/TextControls.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace tarnwick {

FileListTableView::FileListTableView(FileListController& controller, QWidget* parent)
    : QTableView(parent), controller_(controller)
{
}

void FileListTableView::settle()
{
    // The pending layout runs first, since the scroll bar ranges are computed from it. A scroll
    // position set before both would be cut to the old range.
    executeDelayedItemsLayout();
    updateGeometries();
}

namespace {

constexpr Qt::KeyboardModifiers kPressModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
// How far a double click moves before it is a drag rather than an open.
constexpr int kDragSideways = 5;
constexpr int kDragUpOrDown = 3;

} // namespace

void FileListTableView::keyPressEvent(QKeyEvent* event)
{
    if (controller_.handleKeyDown(*event))
        return;
    // A key an inline editor left is not the rows'.
    if (isTextObject(QApplication::focusWidget()) && QApplication::focusWidget() != this) {
        // Ignored, the key may still travel to the parent widgets, but the table does not move its
        // rows with it.
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void FileListTableView::keyboardSearch(const QString&)
{
    // Type-to-select is the controller's.
}

void FileListTableView::mousePressEvent(QMouseEvent* event)
{
    controller_.cancelRename();
    // A double click whose release never arrived must not open its row at the end of this press.
    pendingOpen_.reset();
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    const bool plain = event->button() == Qt::LeftButton && !(event->modifiers() & kPressModifiers);
    // Asked before the base class handles the press, while the selection is still the one the user
    // clicked on. Adding the viewport's offset turns the x position into the table's coordinates.
    const bool armed = plain && controller_.clickStartsRename(row, column, at.x() + viewport()->x());
    controller_.activatePane();
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        controller_.handleSingleClick(row, column);
    if (armed)
        controller_.scheduleRename(row);
}

void FileListTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of this double click may have scheduled a rename.
    controller_.cancelRename();
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    controller_.activatePane();
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    // Alt is not in this list, so a double click with Alt still waits for its release. The range
    // check comes before isParentRow and rules out the −1 of a click below the rows.
    const bool mayDrag = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier))
                         && row >= 0 && row < controller_.items().size() && !controller_.isParentRow(row);
    // The second press selects like the first.
    QTableView::mousePressEvent(event);
    if (mayDrag)
        pendingOpen_ = PendingOpen{at, row, column};
    else
        controller_.openClicked(row, column);
}

void FileListTableView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    controller_.setHovered(rowAt(at.y()), columnAt(at.x()));
    if (pendingOpen_) {
        // Measured from the double click, not from the last move: 5 points sideways start a drag,
        // 3 down do not, 4 down do.
        const QPoint moved = event->position().toPoint() - pendingOpen_->at;
        // Past the thresholds the double click becomes a drag: it opens nothing.
        if (std::abs(moved.x()) >= kDragSideways || std::abs(moved.y()) > kDragUpOrDown) {
            // The row is copied out because the reset destroys it. The reset comes before the
            // drag, so that a release handled meanwhile finds nothing to open.
            const int row = pendingOpen_->row;
            pendingOpen_.reset();
            controller_.beginRowDrag(row);
        }
        // While an open is pending the base class sees no moves, which it could take for a
        // selection or a drag of its own.
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void FileListTableView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // The exchange empties the member before the call, so events handled during the opening cannot
    // open the row twice.
    if (const std::optional<PendingOpen> open = std::exchange(pendingOpen_, std::nullopt))
        controller_.openClicked(open->row, open->column);
}

bool FileListTableView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        controller_.setHovered(-1, -1);
    return QTableView::viewportEvent(event);
}

void FileListTableView::startDrag(Qt::DropActions)
{
    std::vector<qsizetype> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no row order; sorted, the first entry is the topmost row, whose
    // cell becomes the drag picture.
    std::ranges::sort(rows);
    dragRows(rows);
}

void FileListTableView::setSelectionAnchor(const QModelIndex& index)
{
    // The view keeps its anchor to itself and sets it only where a change
    // of the current row selects nothing; the selection is left as it is.
    anchoring_ = true;
    // This asks selectionCommand what to select, and the flag makes it answer NoUpdate. The flag
    // is lowered at once, so later clicks select as usual.
    setCurrentIndex(index);
    anchoring_ = false;
}

QItemSelectionModel::SelectionFlags FileListTableView::selectionCommand(const QModelIndex& index,
                                                                        const QEvent* event) const
{
    return anchoring_ ? QItemSelectionModel::NoUpdate : QTableView::selectionCommand(index, event);
}

void FileListTableView::dragRows(const std::vector<qsizetype>& rows)
{
    QMimeData* data = controller_.dragData(rows);
    if (!data)
        return;
    // The drag takes ownership of the data, and Qt deletes the drag object itself once it is over.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QModelIndex first = model()->index(int(rows.front()), 0);
    const QRect cell = visualRect(first);
    if (cell.isValid()) {
        // The pixmap is sized in device pixels: a cell of 200 × 20 at a ratio of 2 needs 400 × 40,
        // and the ratio set next draws it at 200 × 20 again.
        QPixmap picture(cell.size() * devicePixelRatioF());
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so the transparent fill shows
        // through where nothing is painted.
        viewport()->render(&picture, QPoint(), QRegion(cell), RenderFlag::DrawChildren);
        drag->setPixmap(picture);
        // The pointer's place within the cell becomes the hot spot, so the picture starts out
        // lying over the row.
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - cell.topLeft());
    }
    // exec returns only when the drag is over, so this call and dragDidEnd enclose all of it.
    controller_.dragWillBegin();
    // The base class would take the rows of a move out of the model; the
    // listing is what says when files went.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    controller_.dragDidEnd();
}

void FileListTableView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void FileListTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action =
        controller_.validateDrop(event->position().toPoint(), *event->mimeData(), event->modifiers());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The controller's action replaces the one the source proposed, and the cursor shows it.
    event->setDropAction(action);
    event->accept();
}

void FileListTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    controller_.dragLeft();
    event->accept();
}

void FileListTableView::dropEvent(QDropEvent* event)
{
    // Judged anew, since the modifiers may have changed after the last move.
    const Qt::DropAction action =
        controller_.validateDrop(event->position().toPoint(), *event->mimeData(), event->modifiers());
    if (action != Qt::IgnoreAction
        && controller_.acceptDrop(event->position().toPoint(), *event->mimeData(), event->modifiers())) {
        event->setDropAction(action);
        event->accept();
        return;
    }
    // No leave event follows a drop, so a refused one tells the controller here that the drag is
    // gone.
    controller_.dragLeft();
    event->ignore();
}

// Rounding up keeps the content from being cut: a fitting width of 112.2 counts as 113 before the
// cell spacing is added.
int FileListTableView::sizeHintForColumn(int column) const
{
    // A divider's double click sizes the column to what its rows show.
    return int(std::ceil(controller_.fittingWidth(column))) + FileListController::kIntercellSpacing;
}

void FileListTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles)
{
    // A refreshed row repaints its own strip; the base class would repaint
    // the whole viewport for any range wider than one cell.
    if (topLeft.isValid() && topLeft.row() == bottomRight.row()) {
        const int y = rowViewportPosition(topLeft.row());
        const int height = rowHeight(topLeft.row());
        // A row wholly outside the viewport needs no repaint: at y −30 with height 24 it ends at
        // −6.
        if (y + height >= 0 && y < viewport()->height())
            viewport()->update(0, y, viewport()->width(), height);
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

} // namespace tarnwick
