/*
 * Renders an icon into an off-screen image, recolours its coverage, blurs it and draws the result
 * so that the shape lands on the icon's frame. Both entry points share these steps; the cached one
 * keeps the blurred image between calls and applies opacity only when drawing.
 */
#include "ui/kit/IconShadow.h"

#include "ui/kit/SeparableBlur.h"

#include <QCache>
#include <QImage>

#include <cmath>

namespace tarnwick::IconShadow {

namespace {

// The blurred shape and how far it reaches past the icon's frame.
struct Blurred {
    QImage image;
    double margin = 0;
};

// Works in points and allocates in device pixels: with a sigma of 2.5 the margin is 8, so a
// 32-point icon needs 48 points, or 96 pixels at a ratio of 2. An image that can't be created
// gives an empty result, which both callers test for.
Blurred blurred(QPainter& painter, QSizeF size, const std::function<void(QPainter&, const QRectF&)>& drawIcon,
                const QColor& color, double radius)
{
    const double sigma = SeparableBlur::sigmaOfRadius(radius);
    // The blur reaches three sigma beyond the shape.
    const double margin = std::ceil(3 * sigma);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSizeF padded = size + QSizeF(2 * margin, 2 * margin);
    QImage shape((padded * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (shape.isNull())
        return {};
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
        // The block ends this painter before the blur reads the image.
        QPainter shapePainter(&shape);
        drawIcon(shapePainter, QRectF(QPointF(margin, margin), size));
        // The icon's coverage, in the shadow's colour.
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shapePainter.fillRect(QRectF(QPointF(0, 0), padded), color);
    }
    // Sigma is in points but the blur runs over pixels, hence the ratio.
    return {SeparableBlur::blurred(shape, sigma * ratio), margin};
}

void draw(QPainter& painter, const QRectF& rect, const Blurred& shadow, double opacity)
{
    painter.save();
    // Multiplies the opacity already set on the painter, so a faded icon's shadow fades along.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(rect.topLeft() - QPointF(shadow.margin, shadow.margin), shadow.image);
    painter.restore();
}

} // namespace

void paint(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&, const QRectF&)>& drawIcon,
           const QColor& color, double radius, double opacity)
{
    if (radius <= 0 || opacity <= 0 || rect.isEmpty())
        return;
    if (const Blurred shadow = blurred(painter, rect.size(), drawIcon, color, radius); !shadow.image.isNull())
        draw(painter, rect, shadow, opacity);
}

void paintCached(QPainter& painter, const QRectF& rect, const QString& key,
                 const std::function<void(QPainter&, const QRectF&)>& drawIcon, const QColor& color, double radius,
                 double opacity)
{
    if (radius <= 0 || opacity <= 0 || rect.isEmpty())
        return;
    // About the shadows of two screens of large icons.
    static QCache<QString, Blurred> kept(64 * 1024 * 1024);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Opacity and position stay out of the key because they don't alter the blurred image.
    const QString full = QStringLiteral("%1|%2x%3|%4|%5|%6")
                             .arg(key)
                             .arg(rect.width())
                             .arg(rect.height())
                             .arg(color.rgba())
                             .arg(radius)
                             .arg(ratio);
    if (const Blurred* known = kept.object(full)) {
        draw(painter, rect, *known, opacity);
        return;
    }
    Blurred shadow = blurred(painter, rect.size(), drawIcon, color, radius);
    if (shadow.image.isNull())
        return;
    // Drawn before the insert, which moves the image away and lets the cache delete an entry at
    // once if its cost exceeds the limit.
    draw(painter, rect, shadow, opacity);
    const auto cost = qsizetype(shadow.image.sizeInBytes());
    kept.insert(full, new Blurred(std::move(shadow)), cost);
}

} // namespace tarnwick::IconShadow
