#pragma once

#include "ui/kit/SheetButtonStyle.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace tarnwick {

// Paints one row of a MeetingRowModel: the time column (start over end,
// timeWidth), the title over the countdown and the kind of call, each cut
// to one line, and the Join button of a meeting with a link, drawn in the
// sheet button style. A row that has begun lies on the accent tint in the
// style's corner radius. Only the Join button reacts: a press and a release
// on it tell `joinClicked`; its tool tip is the link.
//
// Rows are 40 points high with 2 points between them (kPitch). Main thread.
class MeetingRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kPitch = 42;
    static constexpr int kPadding = 6;
    static constexpr int kTimeWidth = 40;
    static constexpr int kSpacing = 10;
    static constexpr int kLeastGap = 6;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the Join button of a row drawn into `row` lies.
    static QRect joinRect(const QRect& row, SheetButtonStyle::Weight weight);
    // The time column: 40 points, or what "00:00" takes in the start
    // time's font where that is wider, so no time is ever cut.
    static int timeWidth();
    // The room of the title and the detail line.
    static QRect textRect(const QRect& row, const QRect& join);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void joinClicked(int row);

private:
    QPersistentModelIndex pressed_;
};

} // namespace tarnwick
