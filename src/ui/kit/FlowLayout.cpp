/*
 * Wraps items into rows with two matching walks over their sizes: one adds up the height that the
 * size queries report, the other yields the corners that setGeometry applies. Both walks must
 * break rows at the same points, or the reported height would not fit the rows. They take plain
 * sizes, and the layout feeds them the size hints of the items that are not empty.
 */
#include "ui/kit/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tarnwick {

FlowLayout::FlowLayout(double spacing, QWidget* parent) : QLayout(parent), spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, not the widgets in them; takeAt gives null once the list is empty,
// which ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

// Three items of 100 by 20 with spacing 10 in a width of 250: the third would end at 320, so it
// opens a second row and the height is 20 + 10 + 20 = 50.
QSizeF FlowLayout::fit(const QList<QSizeF>& sizes, double spacing, std::optional<double> width)
{
    const double available = width.value_or(kOpenWidth);
    double x = 0;
    double rowHeight = 0;
    double used = 0;
    for (const QSizeF& size : sizes) {
        // `x > 0` keeps a too wide first item from leaving an empty row above it.
        if (x > 0 && x + size.width() > available) {
            used += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        // `x` already includes the gap to the next item: after 100 and a gap of 10, an item of 140
        // ends exactly at 250 and stays.
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return {available, used + rowHeight};
}

QList<QPointF> FlowLayout::place(const QList<QSizeF>& sizes, double spacing, const QRectF& bounds)
{
    QList<QPointF> corners;
    corners.reserve(sizes.size());
    double x = bounds.left();
    double y = bounds.top();
    double rowHeight = 0;
    for (const QSizeF& size : sizes) {
        // The same break as in `fit`, measured from the bounds' left edge; the three items above
        // land at (0, 0), (110, 0) and (0, 30).
        if (x + size.width() > bounds.right() && x > bounds.left()) {
            x = bounds.left();
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        corners.append({x, y});
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return corners;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int FlowLayout::count() const { return int(items_.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

QList<QLayoutItem*> FlowLayout::shown() const
{
    QList<QLayoutItem*> items;
    // A widget's item reports itself empty while the widget is hidden, so it leaves no gap behind.
    std::copy_if(items_.begin(), items_.end(), std::back_inserter(items),
                 [](QLayoutItem* item) { return !item->isEmpty(); });
    return items;
}

QList<QSizeF> FlowLayout::sizesOf(const QList<QLayoutItem*>& items)
{
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    for (const QLayoutItem* item : items)
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const double inner = width - margins.left() - margins.right();
    // Rounded up, so a fractional height does not cut the last row; the margins taken off the
    // width are not part of `fit`, so their height is added back.
    return int(std::ceil(fit(sizesOf(shown()), spacing_, inner).height())) + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSizeF open = fit(sizesOf(shown()), spacing_, std::nullopt);
    // This height belongs to the open width; at any other width heightForWidth gives the real one.
    return QSize(int(std::ceil(open.width())) + margins.left() + margins.right(),
                 int(std::ceil(open.height())) + margins.top() + margins.bottom());
}

// The items never shrink, so the container may be narrower than any of them.
QSize FlowLayout::minimumSize() const { return {0, 0}; }

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> items = shown();
    const QList<QSizeF> sizes = sizesOf(items);
    // A QRectF ends at x + width, where the integer rectangle's right() is
    // one short.
    const QList<QPointF> corners = place(sizes, spacing_, QRectF(rect.marginsRemoved(contentsMargins())));
    // Items, sizes and corners share one index because all come from the same filtered list.
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setGeometry(QRectF(corners[i], sizes[i]).toRect());
}

} // namespace tarnwick
