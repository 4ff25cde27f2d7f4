#pragma once

#include <QTableView>

namespace tarnwick {

class FileListController;

// The table of one file list page. It repaints a refreshed row alone, not
// the whole viewport, and lets its controller settle its layout at once
// after a reload, so that a scroll position can be restored in the same
// turn. Main thread.
class FileListTableView : public QTableView {
    Q_OBJECT
public:
    explicit FileListTableView(FileListController& controller, QWidget* parent = nullptr);

    FileListController& controller() const { return controller_; }

    // Lays the rows and scroll bars out now instead of at the next turn.
    void settle();

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    FileListController& controller_;
};

} // namespace tarnwick
