#pragma once

#include <QStyledItemDelegate>
#include <QUrl>

namespace tarnwick {

// Draws one row of the convert view's file list, 20 points tall, 6 apart:
// the file's icon (14), its name (11, cut in the middle), its details (10,
// dim), then at the end the failure message (10, danger colour), the
// progress bar of the file converting (80 wide, accent) or the check mark
// of a converted one (accent), and the remove button (a trash glyph in a
// 22 × 18 frame) while the row can be taken out.
//
// Contract: a click on the remove button emits `removeRequested` with the
// row's file; the button's tooltip is "Remove from this conversion", a
// failure's tooltip its whole message. Main thread.
class ConvertFileRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kSpacing = 6;
    static constexpr int kIcon = 14;
    static constexpr int kRemoveWidth = 22;
    static constexpr int kRemoveHeight = 18;
    static constexpr int kBarWidth = 80;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the remove button lies in a row's rectangle.
    static QRect removeRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void removeRequested(const QUrl& file);
};

} // namespace tarnwick
