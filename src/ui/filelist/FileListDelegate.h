#pragma once

#include <QStyledItemDelegate>

namespace tarnwick {

class FileListController;

// Draws one cell of a file list: what the controller says the cell shows
// (FileListCell; the selection's blocks behind it are the list's
// ShadingView's), for the row as the list's
// environment hands it down (RowContext: the row's selection, the pane's
// focus, the list's scale). No widget per cell. Main thread.
class FileListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FileListDelegate(const FileListController& controller, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A cell lies inside its header section, half the room between columns
    // in from its left edge and as wide as its column.
    static QRect cellRect(const QRect& section);

private:
    const FileListController& controller_;
};

} // namespace tarnwick
