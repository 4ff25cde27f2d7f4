#pragma once

#include <QRectF>
#include <QStyledItemDelegate>

namespace tarnwick {

class FamilyActions;
class FontFamilyModel;

// Paints the cards of the family grid and answers their clicks.
//
// Contract (points): a card fills its cell less 6 on every side (so cards
// stand 12 apart) with a rounded fill of the theme's corner (10, 4 or 6):
// the accent tint when its family is selected, else near-white under the
// light preview, else the raised surface. 10 inside: a header line of the
// family's switch (16), its name (content font 12 semibold, one line) and
// at the right its face count; 6 below, the representative face's preview
// at no more than 36 in a box that cuts it: 44 high, or one line of the
// preview at 36 where the screen draws that taller (points of type are
// larger than layout points on a 96-dpi desktop). A click on the switch
// toggles the family; elsewhere it selects the family and notes it recent.
// Main thread.
class FamilyCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Hit { none, card, familySwitch };

    static constexpr double kInset = 6;
    static constexpr double kPadding = 10;
    static constexpr double kHeader = 16;
    static constexpr double kPreviewBox = 44;
    static constexpr double kPreviewMost = 36;
    static double previewBoxHeight();
    static double cardHeight();

    FamilyCardDelegate(FontFamilyModel& model, FamilyActions& actions, QObject* parent);

    // Each card fills the grid's cell: the grid sets it from its width.
    void setCellSize(QSize size) { cellSize_ = size; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The card in a cell, its switch and its preview box.
    static QRectF cardRect(const QRectF& cell);
    static QRectF switchRect(const QRectF& cell);
    static QRectF previewBox(const QRectF& cell);
    Hit hitAt(const QRectF& cell, QPointF point) const;
    // The size a card's preview is drawn at.
    double previewSize() const;
    // The card's fill for the family of that row.
    QColor cardFill(int row) const;

private:
    FontFamilyModel& model_;
    FamilyActions& actions_;
    QSize cellSize_;
};

} // namespace tarnwick
