#pragma once

#include <QListView>

namespace tarnwick {

class SpecRowDelegate;
class SpecRowModel;

// The spec check's row list: one QListView over a SpecRowModel drawn by
// one SpecRowDelegate on the preflight card surface, never a widget per
// row. It is as tall as its rows at its width (the sheet's column
// scrolls, not the list), so it answers its height for a width and draws
// only the rows in sight. A click on a row, or Return on the current one,
// emits `opened` with the row.
//
// Main thread.
class SpecRowList : public QListView {
    Q_OBJECT
public:
    explicit SpecRowList(QWidget* parent = nullptr);

    SpecRowModel& rows() const { return *rows_; }
    SpecRowDelegate& rowDelegate() const { return *delegate_; }
    void setCompact(bool compact);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void opened(int row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SpecRowModel* rows_;
    SpecRowDelegate* delegate_;
};

} // namespace tarnwick
