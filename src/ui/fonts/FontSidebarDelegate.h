#pragma once

#include <QRectF>
#include <QStyledItemDelegate>

namespace tarnwick {

class FontSidebarModel;

// Paints the rows of the font manager's left column (points).
//
// Contract:
// - A heading: its capitals in the interface font 11 semibold with the
//   theme's tracking, in the dim text colour, 12 in from the sides, 14
//   above and 4 below.
// - A section row, 4 above and below and 12 at the sides: the 9-point dot
//   when the row has one (a 1.5 ring in the dim text colour, or filled in
//   the standard green), 8, the title (content font 13, one line, cut at
//   its end), and at the right the count (interface font 11, dim).
// - A folder row: 12 + 16 × depth in; at depth 0 the 9-point chevron
//   (down while expanded, right while collapsed), 6, then at every depth
//   the folder symbol (11), 6, the title and the count as above.
// - A naming row is left empty for its field.
// - The row of the current section alone lies on the accent tint, in a
//   rounded rectangle of the style's corner radius; 2 points between rows.
// Main thread.
class FontSidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr double kSide = 12;
    static constexpr double kIndent = 16;
    static constexpr double kGap = 2;
    static constexpr double kDot = 9;
    static constexpr double kChevron = 9;

    FontSidebarDelegate(FontSidebarModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a depth-0 folder row's chevron takes clicks, in a row drawn in
    // `rect`: from the row's left edge to 4 points past the chevron.
    static QRectF chevronHitBox(const QRect& rect);
    // The naming row is as tall as the field laid over it.
    void setNamingHeight(int height) { namingHeight_ = height; }

private:
    FontSidebarModel& model_;
    int namingHeight_ = 32;
};

} // namespace tarnwick
