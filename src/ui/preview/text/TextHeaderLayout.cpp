/*
 * Places two ordered groups of items, facts and actions, in rows of one fixed height. Both groups
 * live in one list, told apart by a flag, and shown() filters out empty items before anything is
 * measured. arrange() alone decides positions: setGeometry applies its rectangles, while rowsAt
 * and heightForWidth take only its row count, so the height reported for a width agrees with the
 * placement made at that width. sizeHint asks for the one-row width, and minimumSize lets the
 * layout shrink until the groups wrap.
 */
#include "ui/preview/text/TextHeaderLayout.h"

#include "ui/kit/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace tarnwick {

TextHeaderLayout::TextHeaderLayout(int rowHeight, int spacing, int gap, QWidget* parent)
    : QLayout(parent), rowHeight_(rowHeight), spacing_(spacing), gap_(gap)
{
}

TextHeaderLayout::~TextHeaderLayout()
{
    // The layout owns its items, but deleting a QWidgetItem leaves its widget alone; the widgets
    // belong to their parent widget.
    for (const Entry& entry : entries_)
        delete entry.item;
}

void TextHeaderLayout::addFact(QWidget* widget)
{
    // Reparents the widget to the one this layout manages; a bare QWidgetItem would not do that.
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), false});
    invalidate();
}

void TextHeaderLayout::addAction(QWidget* widget)
{
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), true});
    invalidate();
}

void TextHeaderLayout::addItem(QLayoutItem* item) { entries_.append({item, false}); }

int TextHeaderLayout::count() const { return int(entries_.size()); }

QLayoutItem* TextHeaderLayout::itemAt(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* TextHeaderLayout::takeAt(int index)
{
    // Ownership passes to the caller here, since the destructor deletes only what is still in the
    // list.
    return index >= 0 && index < entries_.size() ? entries_.takeAt(index).item : nullptr;
}

Qt::Orientations TextHeaderLayout::expandingDirections() const { return Qt::Horizontal; }

QList<QLayoutItem*> TextHeaderLayout::shown(bool actions) const
{
    QList<QLayoutItem*> items;
    for (const Entry& entry : entries_) {
        if (entry.action == actions && !entry.item->isEmpty())
            items.append(entry.item);
    }
    return items;
}

int TextHeaderLayout::groupWidth(const QList<QLayoutItem*>& items) const
{
    // Widths 50, 30 and 20 with spacing 8 give 100 + 2 * 8 = 116. An empty group must return 0
    // explicitly, or the sum would be minus one spacing.
    int width = 0;
    for (const QLayoutItem* item : items)
        width += item->sizeHint().width();
    return items.isEmpty() ? 0 : width + spacing_ * int(items.size() - 1);
}

TextHeaderLayout::Arrangement TextHeaderLayout::arrange(const QRect& inner) const
{
    const QList<QLayoutItem*> facts = shown(false);
    const QList<QLayoutItem*> actions = shown(true);
    // Margins wider than the layout make `inner` negative; clamping keeps item widths from going
    // below zero.
    const int room = std::max(0, inner.width());
    const auto centred = [&](QLayoutItem* item, int x, int rowTop) {
        const QSize ideal = item->sizeHint();
        const int width = std::min(ideal.width(), room);
        // Only the width is cut to the room. An item 16 high in a 26 row starts 5 below the row's
        // top.
        return Placed{item, QRect(x, rowTop + (rowHeight_ - ideal.height()) / 2, width, ideal.height())};
    };
    Arrangement arrangement;
    QList<Placed>& placed = arrangement.placed;
    // One group, right-aligned when it is the actions', on the row at `top`.
    const auto row = [&](const QList<QLayoutItem*>& items, bool trailing, int top) {
        int x = trailing ? inner.left() + room - groupWidth(items) : inner.left();
        for (QLayoutItem* item : items) {
            placed.append(centred(item, x, top));
            x += item->sizeHint().width() + spacing_;
        }
    };
    const int factsWidth = groupWidth(facts);
    const int actionsWidth = groupWidth(actions);
    // The gap counts only when both groups show something. Facts of 200, actions of 150 and a gap
    // of 16 need 366; at 365 the groups split, and `rows` keeps its default of 1 otherwise.
    if (factsWidth + (facts.isEmpty() || actions.isEmpty() ? 0 : gap_) + actionsWidth <= room) {
        row(facts, false, inner.top());
        row(actions, true, inner.top());
        return arrangement;
    }
    // Each group flows on rows `rowHeight_` apart: the flow puts one
    // spacing between rows, so each item stands in a box that much lower.
    int top = inner.top();
    const auto flow = [&](const QList<QLayoutItem*>& items) {
        QList<QSizeF> sizes;
        // With rows of 26 and spacing 8 the box is 18 high, and 18 + 8 brings the next row down by
        // exactly 26. The width is capped as in `centred`, so an item that is too wide still fits
        // a row.
        for (const QLayoutItem* item : items)
            sizes.append(QSizeF(std::min(item->sizeHint().width(), room), rowHeight_ - spacing_));
        const QList<QPointF> corners = FlowLayout::place(sizes, spacing_, QRectF(inner.left(), top, room, 0));
        for (qsizetype i = 0; i < items.size(); ++i)
            placed.append(centred(items[i], int(corners[i].x()), int(corners[i].y())));
        // Moves `top` to the first free row, which is where the actions begin; an empty group
        // leaves it unchanged.
        if (!corners.isEmpty())
            top = int(corners.last().y()) + rowHeight_;
    };
    flow(facts);
    if (actionsWidth <= room) {
        row(actions, true, top);
        top += actions.isEmpty() ? 0 : rowHeight_;
    } else {
        flow(actions);
    }
    // Two rows of facts and one of actions move `top` by 78, and 78 / 26 = 3.
    arrangement.rows = std::max(1, (top - inner.top()) / rowHeight_);
    return arrangement;
}

int TextHeaderLayout::rowsAt(int width) const
{
    const QMargins margins = contentsMargins();
    // Only the width matters to the row count; the rectangle's position and height do not change
    // it.
    return arrange(QRect(0, 0, width - margins.left() - margins.right(), rowHeight_)).rows;
}

int TextHeaderLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return rowsAt(width) * rowHeight_ + margins.top() + margins.bottom();
}

QSize TextHeaderLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QList<QLayoutItem*> facts = shown(false);
    const QList<QLayoutItem*> actions = shown(true);
    // This is the same sum arrange() tests against the room, so at its hinted width the header
    // takes one row.
    const int width = groupWidth(facts) + (facts.isEmpty() || actions.isEmpty() ? 0 : gap_) + groupWidth(actions);
    return {width + margins.left() + margins.right(), rowHeight_ + margins.top() + margins.bottom()};
}

QSize TextHeaderLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    // No item width goes in here, otherwise a parent could not make the header narrow enough to
    // wrap.
    return {margins.left() + margins.right(), rowHeight_ + margins.top() + margins.bottom()};
}

void TextHeaderLayout::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that contentsRect() reads below, so it has to run first.
    QLayout::setGeometry(rect);
    for (const Placed& one : arrange(contentsRect()).placed)
        one.item->setGeometry(one.bounds);
}

} // namespace tarnwick
