/*
 * Paints an antialiased disc whose colour is fetched from a stored callback at paint time, so a
 * theme change needs only a repaint.
 */
#include "ui/kit/ColorDot.h"

#include "core/theme/ThemeNotifier.h"

#include <QPainter>

namespace tarnwick {

ColorDot::ColorDot(int side, std::function<QColor()> ink, QWidget* parent) : QWidget(parent), ink_(std::move(ink))
{
    setFixedSize(side, side);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

// A fixed colour is wrapped in a callback too, so painting has one path.
ColorDot::ColorDot(int side, QColor color, QWidget* parent) : ColorDot(side, [color] { return color; }, parent) {}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink());
    painter.drawEllipse(QRectF(rect()));
}

} // namespace tarnwick
