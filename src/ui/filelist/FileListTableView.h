#pragma once

#include <QTableView>

#include <optional>
#include <vector>

namespace tarnwick {

class FileListController;

// The table of one file list page. It repaints a refreshed row alone, not
// the whole viewport, and lets its controller settle its layout at once
// after a reload, so that a scroll position can be restored in the same
// turn.
//
// Input goes to the controller first: a key it handles goes no further
// (others get the table's own handling: arrows, Shift+arrows); while a
// text field inside the table has the focus, keys it leaves are dropped
// rather than moving the rows. A press cancels a pending click-to-rename,
// makes the pane active and, for a plain single press the controller
// accepts, schedules a rename once the table has handled the press. A
// double click opens on its release; moved 5 points or more sideways, or
// more than 3 up or down, before that, it opens nothing (it is a drag).
// With Shift, Ctrl or Meta, or on the parent row, it opens at once. The
// cell under the pointer goes to the controller as it moves (none once it
// leaves), and a column's size-to-fit asks the controller's fitting width.
// A double click that moves that far drags the rows instead. Drags over the
// rows are the controller's to judge (validateDrop, acceptDrop).
// Main thread.
class FileListTableView : public QTableView {
    Q_OBJECT
public:
    explicit FileListTableView(FileListController& controller, QWidget* parent = nullptr);

    FileListController& controller() const { return controller_; }

    // Lays the rows and scroll bars out now instead of at the next turn.
    void settle();

    // Drags the rows' files (FileListController::dragData) with the name
    // cell of the first as the picture, telling the controller when the
    // drag begins and ends. Nothing else follows the drag's end: the rows
    // a move took away leave with the next listing.
    void dragRows(const std::vector<qsizetype>& rows);
    // Makes the row the one the table's own Shift+arrows and Shift+clicks
    // extend from, without touching the selection.
    void setSelectionAnchor(const QModelIndex& index);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    int sizeHintForColumn(int column) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    // A double click waiting for its release.
    struct PendingOpen {
        QPoint at;
        int row;
        int column;
    };

    FileListController& controller_;
    std::optional<PendingOpen> pendingOpen_;
    bool anchoring_ = false;
};

} // namespace tarnwick
