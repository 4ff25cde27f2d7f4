/*
 * Places a node widget in the middle of a narrow column and paints a line above and below it.
 * resizeEvent sets the node's place, and both line rectangles are worked out from that place at
 * each paint, so setEnds needs no more than a repaint.
 */
#include "ui/meetings/TimelineRail.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"

#include <QPainter>

#include <cmath>

namespace tarnwick {

TimelineRail::TimelineRail(bool first, bool last, double gap, double width, QWidget* node, QWidget* parent)
    : QWidget(parent), first_(first), last_(last), gap_(gap), width_(width), node_(node)
{
    node_->setParent(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void TimelineRail::setEnds(bool first, bool last)
{
    if (first == first_ && last == last_)
        return;
    first_ = first;
    last_ = last;
    update();
}

QRectF TimelineRail::upperLine() const
{
    if (first_)
        return {};
    const double x = (width() - kLineWidth) / 2;
    return {x, 0, kLineWidth, double(node_->geometry().top())};
}

QRectF TimelineRail::lowerLine() const
{
    if (last_)
        return {};
    const double x = (width() - kLineWidth) / 2;
    // QRect's bottom() is the last row inside, hence the 1 added. In a rail 40 high an 8-point
    // node spans 16 to 23, so the upper line covers 0 to 16 and this one starts at 24 and is 16
    // long.
    const double top = node_->geometry().bottom() + 1;
    return {x, top, kLineWidth, height() - top};
}

QSize TimelineRail::sizeHint() const
{
    // The row's own gap halves come on top of the node.
    return {int(std::ceil(width_)), node_->sizeHint().height() + int(std::ceil(gap_))};
}

QSize TimelineRail::minimumSizeHint() const { return sizeHint(); }

void TimelineRail::resizeEvent(QResizeEvent*)
{
    const QSize size = node_->sizeHint();
    node_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

void TimelineRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor ink = Theme::sidebarTextDim(0.9).resolve();
    // Scales the ink's own alpha, so a colour already translucent gets fainter still.
    ink.setAlphaF(ink.alphaF() * kLineOpacity);
    for (const QRectF& line : {upperLine(), lowerLine()}) {
        if (!line.isEmpty())
            painter.fillRect(line, ink);
    }
}

} // namespace tarnwick
