#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace tarnwick {

// Lays its items out left to right and starts a new row when the next item
// would pass the right edge, the way words fill the lines of a paragraph.
//
// Contract:
// - `spacing` is both the gap between neighbours in a row and the gap
//   between rows. Every item is measured at its ideal size (its size hint)
//   and placed at it: never shrunk nor stretched, never reordered; rows are
//   filled greedily from the left and aligned at their tops.
// - An item starts a new row when it is not the first of its row and its
//   right edge would lie beyond the limit (an edge exactly on it stays). An
//   item wider than the room sits alone on its row and reaches past it.
// - The size for a width W is W wide (300 points when the width is left
//   open) and as high as the rows with one `spacing` between each two.
// - Nothing is cached or rounded: each pass measures every item afresh.
// - Hidden widgets take no place.
// Main thread (it is a layout).
class FlowLayout : public QLayout {
public:
    static constexpr double kOpenWidth = 300;

    explicit FlowLayout(double spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    double flowSpacing() const { return spacing_; }

    // The container's size for items of `sizes` offered `width` (open: none).
    static QSizeF fit(const QList<QSizeF>& sizes, double spacing, std::optional<double> width);
    // The top-left corner of each item of `sizes` placed within `bounds`.
    static QList<QPointF> place(const QList<QSizeF>& sizes, double spacing, const QRectF& bounds);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> shown() const;
    static QList<QSizeF> sizesOf(const QList<QLayoutItem*>& items);

    double spacing_;
    QList<QLayoutItem*> items_;
};

} // namespace tarnwick
