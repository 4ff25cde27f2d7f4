/*
 * Paints a rounded, tinted box behind whatever layout its user puts in it. The fill is worked out
 * again at each paint, so a theme change needs only a repaint.
 */
#include "ui/preflight/PreflightNoticeBox.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

PreflightNoticeBox::PreflightNoticeBox(std::function<QColor()> tint, double opacity, QWidget* parent)
    : QWidget(parent), tint_(std::move(tint)), opacity_(opacity)
{
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

QColor PreflightNoticeBox::fill() const
{
    QColor fill = tint_();
    // Scales the tint's own alpha instead of replacing it: a tint at 0.5 with an opacity of 0.10
    // is painted at 0.05.
    fill.setAlphaF(float(opacity_ * fill.alphaF()));
    return fill;
}

void PreflightNoticeBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::radius(kDesignRadius), Theme::radius(kDesignRadius));
    painter.fillPath(shape, fill());
}

} // namespace tarnwick
