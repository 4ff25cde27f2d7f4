#pragma once

#include <QStyledItemDelegate>

namespace tarnwick {

// The tool page's list rows as cards: an icon tile, the title (cut in the
// middle) over the subtitle, and on favourite rows a cross that forgets
// the favourite. Rows are 12 points apart; the card is inset 16 at the
// sides and 14 above and below, at the theme's version of radius 16, on
// the glass card fill under a glass theme and the elevated colour
// otherwise.
//
// The list's click signals cannot tell the cross from the row, so the
// delegate remembers whether the last press landed on a cross.
// Main thread.
class ConnectCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 72;
    static constexpr int kGap = 12;
    static constexpr int kTile = 44;
    static constexpr int kCross = 28;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The cross of a favourite row laid out in `row`.
    static QRect crossRect(const QRect& row);
    bool pressedCross() const { return pressedCross_; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool pressedCross_ = false;
};

} // namespace tarnwick
