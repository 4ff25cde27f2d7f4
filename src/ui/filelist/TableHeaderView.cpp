/*
 * Paints a table's horizontal header by hand, without a background, so that what lies behind it
 * shows through. setLabel stores the style, font and colour and asks for a repaint; paintEvent
 * then walks the visible sections and has paintSection draw title, sort indicator and divider for
 * each, before a line along the bottom. The size hint measures the same cased title that gets
 * painted, so the two must keep using labelText. Colours of lines and dividers are read from the
 * theme at paint time.
 */
#include "ui/filelist/TableHeaderView.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include <algorithm>

namespace tarnwick {

TableHeaderView::TableHeaderView(int columnSpacing, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), columnSpacing_(columnSpacing),
      style_(HeaderLabelStyle::of(ThemeStyle::classic)), color_(Theme::textDim().resolve())
{
    // The glass behind the header shows through it.
    setAutoFillBackground(false);
    // The viewport is a widget of its own and would fill its background even with the header's
    // fill turned off.
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    setFont(style_.font());
}

void TableHeaderView::setLabel(const HeaderLabelStyle& style, const QFont& font, const QColor& color)
{
    style_ = style;
    color_ = color;
    // A font change can resize the header, and a resize makes TableColumnMemory style it again;
    // skipping an equal font ends that round.
    if (font != this->font())
        setFont(font);
    viewport()->update();
}

QString TableHeaderView::labelText(int logicalIndex) const
{
    // Casing applies to the painted text only. TableColumns::key reads the model's title, so a
    // theme with another casing still finds the stored widths.
    return model() ? style_.cased(model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString())
                   : QString();
}

QColor TableHeaderView::lineColor()
{
    if (Theme::isDark())
        return QColor::fromRgbF(0, 0, 0, 0.55f);
    const ThemeColor text = Theme::resolved().light.text;
    // A QRgb carries alpha in its top byte; the mask leaves the red, green and blue that mix() is
    // given.
    const ThemeColor pane = Theme::pane().light.rgb() & 0xFFFFFF;
    return rgbColor(Theme::mix(text, pane, 0.07));
}

// Painting here does not depend on the selection, so a change of it needs no repaint.
void TableHeaderView::selectionChanged(const QItemSelection&, const QItemSelection&) {}

void TableHeaderView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int height = viewport()->height();
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const QRect rect(sectionViewportPosition(logical), 0, sectionSize(logical), height);
        // Sections outside the area to repaint are skipped, which also covers those scrolled out
        // of view.
        if (!rect.intersects(event->rect()))
            continue;
        // Keeps the pen, font and antialiasing set for one section from reaching the next one or
        // the bottom line.
        painter.save();
        paintSection(&painter, rect, logical);
        painter.restore();
    }
    const int left = kLineInset;
    const int right = viewport()->width() - kLineInset;
    // Drawn after the sections so it lies over them, and left out when the two insets use up the
    // whole width.
    if (left < right)
        painter.fillRect(QRect(left, height - 1, right - left, 1), lineColor());
}

void TableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QString title = labelText(logicalIndex);
    QRect text = rect.adjusted(kTextInset, 0, -kTextInset, 0);
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        // An empty title has no colour of its own; the header's text takes its place.
        paintSortIndicator(*painter, rect, title.isEmpty() ? palette().color(QPalette::WindowText) : color_);
        // Shortens the title's room so that it is elided before it runs under the indicator.
        text.setRight(text.right() - kSortIndicatorRoom);
    }
    // Below 4 pixels not even an ellipsis would be readable, so only the indicator and divider are
    // drawn.
    if (text.width() >= 4 && !title.isEmpty()) {
        painter->setFont(font());
        painter->setPen(color_);
        const QString shown = fontMetrics().elidedText(title, Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    paintDivider(*painter, rect);
}

void TableHeaderView::paintSortIndicator(QPainter& painter, const QRect& rect, const QColor& color) const
{
    const bool ascending = sortIndicatorOrder() == Qt::AscendingOrder;
    if (Theme::isCalm()) {
        // A small bold chevron, pointing up for an ascending order.
        const QSizeF size(8, 5);
        // Measured from x + width because QRect::right() is one pixel less. In a section 24 high,
        // the 5 high box starts 9.5 below the top, which centres it.
        const QRectF box(rect.x() + rect.width() - kTextInset - size.width() - 2,
                         rect.y() + (rect.height() - size.height()) / 2, size.width(), size.height());
        QPainterPath chevron;
        // Ascending starts at the bottom left, rises to the top centre and falls to the bottom
        // right; descending mirrors this.
        chevron.moveTo(box.left(), ascending ? box.bottom() : box.top());
        chevron.lineTo(box.center().x(), ascending ? box.top() : box.bottom());
        chevron.lineTo(box.right(), ascending ? box.bottom() : box.top());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
        return;
    }
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = QRect(rect.x() + rect.width() - kTextInset - kSortIndicatorRoom, rect.y(), kSortIndicatorRoom,
                        rect.height());
    // Both roles are set because styles differ in which one they draw the arrow with.
    option.palette.setColor(QPalette::ButtonText, color);
    option.palette.setColor(QPalette::WindowText, color);
    // The platform's header draws an ascending order with its "down" arrow.
    option.sortIndicator = ascending ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &painter, this);
}

void TableHeaderView::paintDivider(QPainter& painter, const QRect& rect) const
{
    // A section at x 0, 100 wide and 24 high, gets its line at x 99 from y 5, 14 high. At a height
    // of 10 or less nothing is drawn.
    const QRect line(rect.x() + rect.width() - 1, rect.y() + 5, 1, std::max(0, rect.height() - 10));
    if (Theme::isDark()) {
        painter.fillRect(line, QColor::fromRgbF(0, 0, 0, 0.8f));
        // The highlight falls on the first pixel of the next section and survives, as that section
        // is painted later but fills no background.
        painter.fillRect(line.translated(1, 0), QColor::fromRgbF(1, 1, 1, 0.07f));
        return;
    }
    painter.fillRect(line, lineColor());
}

QSize TableHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QFontMetrics metrics = fontMetrics();
    const int title = metrics.horizontalAdvance(labelText(logicalIndex));
    // Room for the indicator is counted even when the column is not sorted, so sorting by it does
    // not start eliding a title that fitted: a title 60 wide still has 60 left after paintSection
    // takes off both insets and the indicator.
    return {title + 2 * kTextInset + kSortIndicatorRoom, std::max(kMinimumHeight, metrics.height() + 10)};
}

} // namespace tarnwick
