/*
 * Shows the size map's rows in a list view that handles the mouse itself, with Qt's selection,
 * editing and dragging turned off. Moves go through hoverRow() into the map model's hover, and
 * left presses hand the row's node to the callbacks. The hovered path and pressed node are kept
 * between events because row numbers lose their meaning once the rows are rebuilt.
 */
#include "ui/sizemap/SizeMapList.h"

#include "platform/files/NativePath.h"
#include "ui/sizemap/SizeMapListDelegate.h"
#include "ui/sizemap/SizeMapListModel.h"

#include <QMouseEvent>

namespace tarnwick {

SizeMapList::SizeMapList(SizeMapListModel& rows, bool inTab, NodeAction click, NodeAction doubleClick,
                         QWidget* parent)
    : QListView(parent), rows_(rows), delegate_(new SizeMapListDelegate(rows, inTab, this)),
      click_(std::move(click)), doubleClick_(std::move(doubleClick))
{
    setModel(&rows_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUniformItemSizes(true);
    setViewportMargins(0, 4, 0, 4);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setDragEnabled(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // A rebuilt list holds other rows under the pointer.
    connect(&rows_, &QAbstractItemModel::modelReset, this, [this] {
        if (hovered_ && rows_.rowOf(*hovered_) < 0)
            hovered_.reset();
    });
}

// Compares paths, not row numbers, and -1 means no row. If the map has already moved its hover
// from row A to another tile, the old hover is left alone.
void SizeMapList::hoverRow(int row)
{
    const std::optional<QString> path =
        row >= 0 ? std::optional(localPath(rows_.item(row).node->url)) : std::nullopt;
    if (path == hovered_)
        return;
    SizeMapModel& map = rows_.map();
    if (hovered_ && map.hovered() == hovered_)
        map.setHovered(std::nullopt);
    hovered_ = path;
    if (path)
        map.setHovered(path);
}

void SizeMapList::mouseMoveEvent(QMouseEvent* event)
{
    hoverRow(indexAt(event->position().toPoint()).row());
}

void SizeMapList::leaveEvent(QEvent* event)
{
    hoverRow(-1);
    QListView::leaveEvent(event);
}

void SizeMapList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        // Forgotten here so that a double-click starting on empty space does not act on an earlier
        // row.
        pressed_.reset();
        return;
    }
    pressed_ = rows_.item(index.row()).node;
    // A copy: the zoom rebuilds the rows that hold the node.
    const std::shared_ptr<SizeNode> node = pressed_;
    click_(node);
}

// The press never reaches QListView, so its release is kept from it too.
void SizeMapList::mouseReleaseEvent(QMouseEvent*)
{
}

void SizeMapList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double-click here instead of to mousePressEvent(), so
    // click_ runs once and pressed_ still holds the first press's node.
    if (event->button() == Qt::LeftButton && pressed_) {
        const std::shared_ptr<SizeNode> node = pressed_;
        doubleClick_(node);
    }
}

} // namespace tarnwick
