/*
 * Lays out two items, leading at index 0 and trailing at index 1, as a row or a column. Size
 * queries and setGeometry all go through ideal and fitsInRow, so the height promised for a width
 * matches the arrangement made at that width. Sizes are asked of the items each time and not
 * cached here.
 */
#include "ui/kit/RowOrColumnLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

namespace tarnwick {

RowOrColumnLayout::RowOrColumnLayout(QWidget* leading, QWidget* trailing, double gap, double spacing,
                                     QWidget* parent)
    : QLayout(parent), gap_(int(std::lround(gap))), spacing_(int(std::lround(spacing)))
{
    setContentsMargins(0, 0, 0, 0);
    // QLayout::addWidget wraps each widget in an item and hands it to addItem, so the order of
    // these two calls fixes the indexes.
    addWidget(leading);
    addWidget(trailing);
}

RowOrColumnLayout::~RowOrColumnLayout()
{
    // The layout owns its items but not their widgets, which belong to their parent.
    qDeleteAll(items_);
}

void RowOrColumnLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* RowOrColumnLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* RowOrColumnLayout::takeAt(int index)
{
    // The item leaves the list, so the destructor no longer deletes it and the caller must.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int RowOrColumnLayout::count() const
{
    return int(items_.size());
}

QSize RowOrColumnLayout::ideal(int index) const
{
    QLayoutItem* item = itemAt(index);
    return item && !item->isEmpty() ? item->sizeHint() : QSize();
}

bool RowOrColumnLayout::trailingShown() const
{
    return items_.size() > 1 && !items_[1]->isEmpty();
}

bool RowOrColumnLayout::fitsInRow(int width) const
{
    if (!trailingShown())
        return true;
    return ideal(0).width() + gap_ + ideal(1).width() <= width;
}

QSize RowOrColumnLayout::sizeHint() const
{
    const QSize leading = ideal(0);
    if (!trailingShown())
        return leading;
    const QSize trailing = ideal(1);
    return QSize(leading.width() + gap_ + trailing.width(), std::max(leading.height(), trailing.height()));
}

QSize RowOrColumnLayout::minimumSize() const
{
    // A minimum width of 0 lets the parent squeeze the layout below the row's width, which is what
    // makes the column reachable.
    return QSize(0, heightForWidth(0));
}

int RowOrColumnLayout::heightForWidth(int width) const
{
    const QSize leading = ideal(0);
    if (!trailingShown())
        return leading.height();
    const QSize trailing = ideal(1);
    // With 100 x 20 leading, 80 x 30 trailing, gap 10 and spacing 6 the row needs 190: a width of
    // 200 gives height 30, a width of 150 gives 20 + 6 + 30 = 56.
    if (fitsInRow(width))
        return std::max(leading.height(), trailing.height());
    return leading.height() + spacing_ + trailing.height();
}

void RowOrColumnLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (items_.size() < 2)
        return;
    const QSize leading = ideal(0);
    const QSize trailing = ideal(1);
    // Kept for inRow(), which therefore tells the arrangement of the last geometry pass.
    inRow_ = fitsInRow(rect.width());
    if (inRow_) {
        const int height = std::max(leading.height(), trailing.height());
        const int top = rect.top() + std::max(0, (rect.height() - height) / 2);
        const int trailingWidth = std::min(trailing.width(), rect.width());
        const int leadingWidth = trailingShown() ? std::min(leading.width(), rect.width() - trailingWidth - gap_)
                                                 : std::min(leading.width(), rect.width());
        items_[0]->setGeometry(
            QRect(rect.left(), top + (height - leading.height()) / 2, std::max(0, leadingWidth), leading.height()));
        // QRect::right() is left + width - 1, hence the + 1: in a 200 wide rect at 0, an 80 wide
        // trailing item starts at 120.
        items_[1]->setGeometry(QRect(rect.right() + 1 - trailingWidth, top + (height - trailing.height()) / 2,
                                     trailingWidth, trailing.height()));
        return;
    }
    items_[0]->setGeometry(QRect(rect.left(), rect.top(), std::min(leading.width(), rect.width()), leading.height()));
    items_[1]->setGeometry(QRect(rect.left(), rect.top() + leading.height() + spacing_,
                                 std::min(trailing.width(), rect.width()), trailing.height()));
}

} // namespace tarnwick
