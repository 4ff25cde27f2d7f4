#pragma once

#include <QListView>
#include <QUrl>

#include <functional>

namespace tarnwick {

class DuplicateListDelegate;
class DuplicateListModel;
struct DuplicateFile;

// The scrolling list of groups and their copies over DuplicateListModel,
// painted by DuplicateListDelegate.
//
// Contract:
// - A click on a copy's check box toggles its mark; any other single
//   click does nothing (the list selects nothing). Its tool tip is "Will go
//   to the Trash" when marked, "Keep this file" otherwise.
// - A double click anywhere on a copy's row reveals it; a context click
//   opens a themed menu with "Show in Pane" (reveal) and "Quick Look".
// - The row under the pointer is highlighted; 10 points of room under the
//   last row.
// Main thread; the models outlive it.
class DuplicateGroupList : public QListView {
    Q_OBJECT
public:
    using Reveal = std::function<void(const DuplicateFile&)>;
    using QuickLook = std::function<void(const QUrl&)>;

    DuplicateGroupList(DuplicateListModel& rows, DuplicateListDelegate& delegate, Reveal reveal,
                       QuickLook quickLook, QWidget* parent = nullptr);

    DuplicateListModel& rows() const { return rows_; }
    DuplicateListDelegate& delegate() const { return delegate_; }
    // The check box of a copy's row in viewport coordinates; empty for a
    // header.
    QRect checkBoxRect(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    DuplicateListModel& rows_;
    DuplicateListDelegate& delegate_;
    Reveal reveal_;
    QuickLook quickLook_;
};

} // namespace tarnwick
