#pragma once

#include <QStyledItemDelegate>

namespace tarnwick {

class FileListController;

// Draws one cell of a file list from its item, in the theme's colours: the
// selection band of the row (the accent in the active pane, the inactive
// selection fill elsewhere), the name column's icon, and the cell's text in
// the ink of its column, elided to fit. Nothing but the model's text is
// shown yet. Main thread.
class FileListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FileListDelegate(const FileListController& controller, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // From a column's edge to its content: half the room between columns,
    // less the two points a label reaches into it.
    static constexpr int kCellPadding = 6;
    // Between the name's icon and its text.
    static constexpr int kIconGap = 6;

private:
    const FileListController& controller_;
};

} // namespace tarnwick
