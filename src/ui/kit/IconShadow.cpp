#include "ui/kit/IconShadow.h"

#include "ui/kit/SeparableBlur.h"

#include <QImage>

#include <cmath>

namespace tarnwick::IconShadow {

void paint(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&, const QRectF&)>& drawIcon,
           const QColor& color, double radius, double opacity)
{
    if (radius <= 0 || opacity <= 0 || rect.isEmpty())
        return;
    const double sigma = SeparableBlur::sigmaOfRadius(radius);
    // The blur reaches three sigma beyond the shape.
    const double margin = std::ceil(3 * sigma);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSizeF padded = rect.size() + QSizeF(2 * margin, 2 * margin);
    QImage shape((padded * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (shape.isNull())
        return;
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        drawIcon(shapePainter, QRectF(QPointF(margin, margin), rect.size()));
        // The icon's coverage, in the shadow's colour.
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shapePainter.fillRect(QRectF(QPointF(0, 0), padded), color);
    }
    const QImage shadow = SeparableBlur::blurred(shape, sigma * ratio);
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(rect.topLeft() - QPointF(margin, margin), shadow);
    painter.restore();
}

} // namespace tarnwick::IconShadow
