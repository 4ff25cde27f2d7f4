#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QStyledItemDelegate>

namespace tarnwick {

class SizeMapListModel;

// Draws one row of the list beside the size map: the item's icon, its
// name cut in the middle (the extension stays), its size in dim text at
// the right, and under them a 3-point accent bar as long as the item's
// share of the row's width, never under 1 point. A hovered or selected
// row gets the elevated colour (the glass hover on glass themes).
// Main thread.
class SizeMapListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPadX = 8;
    static constexpr int kPadY = 4;
    static constexpr int kIcon = 14;
    static constexpr int kBar = 3;

    SizeMapListDelegate(SizeMapListModel& rows, bool inTab, QObject* parent = nullptr);

    // Name 13-point content font in a tool tab, 12-point interface font in
    // a pane; sizes 11 points in both.
    static QFont nameFont(bool inTab);
    static QFont sizeFont(bool inTab);

    struct RowLayout {
        QRect icon;
        QRect name;
        QString nameText;
        QRect size;
        QString sizeText;
        QRectF bar;
    };
    // Where the parts of a row of that share go in `rect`.
    static RowLayout rowLayout(const QRect& rect, const QString& name, const QString& sizeText, double share,
                               bool inTab);
    RowLayout layoutFor(const QRect& rect, int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    SizeMapListModel& rows_;
    const bool inTab_;
};

} // namespace tarnwick
