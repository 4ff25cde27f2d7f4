#include "ui/filelist/FileListTableView.h"

namespace tarnwick {

FileListTableView::FileListTableView(FileListController& controller, QWidget* parent)
    : QTableView(parent), controller_(controller)
{
}

void FileListTableView::settle()
{
    executeDelayedItemsLayout();
    updateGeometries();
}

void FileListTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles)
{
    // A refreshed row repaints its own strip; the base class would repaint
    // the whole viewport for any range wider than one cell.
    if (topLeft.isValid() && topLeft.row() == bottomRight.row()) {
        const int y = rowViewportPosition(topLeft.row());
        const int height = rowHeight(topLeft.row());
        if (y + height >= 0 && y < viewport()->height())
            viewport()->update(0, y, viewport()->width(), height);
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

} // namespace tarnwick
