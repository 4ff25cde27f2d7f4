/*
 * Paints a histogram from bar heights that were worked out elsewhere. setValues stores the bins
 * and both marker positions and asks for a repaint; paintEvent then draws the box, the bars and
 * the markers in that order, using the static helpers for the geometry.
 */
#include "ui/photoeditor/HistogramView.h"

#include "core/theme/ThemeRoles.h"
#include "ui/photoeditor/PhotoBoxes.h"

#include <QPainter>

#include <algorithm>

namespace tarnwick {

HistogramView::HistogramView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HistogramView::setValues(std::vector<double> bins, double black, double white)
{
    bins_ = std::move(bins);
    black_ = black;
    white_ = white;
    update();
}

QPainterPath HistogramView::bars(const std::vector<double>& bins, QSizeF size)
{
    QPainterPath path;
    // Overlapping bars (a step under a point) fill their overlap too.
    path.setFillRule(Qt::WindingFill);
    if (bins.empty())
        return path;
    // 256 bins on a width of 64 give a step of 0.25, so each bar is widened to 1 and overlaps its
    // neighbours. A bin of 0.25 on a height of 64 starts at y 48 and is 16 tall.
    const double step = size.width() / double(bins.size());
    for (std::size_t i = 0; i < bins.size(); ++i)
        path.addRect(QRectF(double(i) * step, (1 - bins[i]) * size.height(), std::max(1.0, step),
                            bins[i] * size.height()));
    return path;
}

QRectF HistogramView::marker(double position, QSizeF size)
{
    // On a width of 256, position 0.5 starts at 127.5; position 0 starts at -0.5, half outside the
    // view.
    return {position * size.width() - 0.5, 0, 1, size.height()};
}

QSize HistogramView::sizeHint() const
{
    return {256, kHeight};
}

QSize HistogramView::minimumSizeHint() const
{
    return {64, kHeight};
}

void HistogramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF canvas = size();
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), canvas), PhotoBoxes::radius(), PhotoBoxes::radius());
    painter.fillPath(box, Theme::elevated().resolve());
    // Without bins the markers are left out too.
    if (bins_.empty())
        return;
    // The colour is translucent, so bars filled one by one would show darker where they overlap.
    QColor bar = Theme::textDim().resolve();
    bar.setAlphaF(bar.alphaF() * 0.6f);
    // One fill for every bar, however many.
    painter.fillPath(bars(bins_, canvas), bar);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const double position : {black_, white_})
        painter.fillRect(marker(position, canvas), Theme::accent());
}

} // namespace tarnwick
