/*
 * Turns zoom and pan into the picture's rectangle in the view, and pointer input back into pixels,
 * zoom and pan. imageRect() is the base: effectiveScale() reads the scale off its result, and
 * wheelZoom() compares the rectangles before and after a zoom. Nothing is stored, so callers keep
 * the returned zoom and pan themselves.
 */
#include "ui/player/CanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::CanvasGeometry {

namespace {

double clampZoom(double zoom)
{
    return std::max(std::min(zoom, kMaximumZoom), kMinimumZoom);
}

} // namespace

QRectF imageRect(QSize image, QSizeF view, double zoom, QSizeF pan, double pixelAspect)
{
    if (image.isEmpty())
        return {};
    const double width = image.width() * pixelAspect;
    const double height = image.height();
    // The tighter side decides the fit: 1920 × 1080 in a 960 × 600 view takes min(0.556, 0.5) =
    // 0.5, giving 960 × 540 with 30 points free above and below.
    const double scale = zoom > 0 ? zoom : std::min(view.height() / height, view.width() / width);
    const QSizeF size(width * scale, height * scale);
    return {QPointF((view.width() - size.width()) * 0.5 + pan.width(), (view.height() - size.height()) * 0.5 + pan.height()),
            size};
}

double effectiveScale(QSize image, QSizeF view, double zoom, QSizeF pan, double pixelAspect)
{
    if (image.isEmpty())
        return 1;
    // Measured from the rectangle, so a fitted picture yields its real scale instead of the stored
    // 0.
    return imageRect(image, view, zoom, pan, pixelAspect).width() / (image.width() * pixelAspect);
}

std::optional<QPoint> pixelAt(QPointF point, QRectF rect, QSize image)
{
    if (image.isEmpty() || rect.isEmpty())
        return std::nullopt;
    // Written out because QRectF::contains would accept the right and bottom edges too.
    if (point.x() < rect.left() || point.y() < rect.top() || point.x() >= rect.left() + rect.width()
        || point.y() >= rect.top() + rect.height())
        return std::nullopt;
    // The share of the width times the pixel count, so zoom and aspect cancel out: 50 points into
    // a 200-point rectangle of 100 pixels is pixel 25.
    const int x = int((point.x() - rect.left()) / rect.width() * image.width());
    const int y = int((point.y() - rect.top()) / rect.height() * image.height());
    // Guards against floating-point rounding that would land one past the last pixel.
    return QPoint(std::min(x, image.width() - 1), std::min(y, image.height() - 1));
}

double wheelFactor(double delta, bool precise)
{
    // One notch gives 1.0015^10, about 1.015. Opposite deltas give reciprocal factors, so turning
    // back undoes a zoom that met no limit.
    return std::pow(1.0015, delta * (precise ? 1 : 10));
}

ZoomAndPan wheelZoom(QSize image, QSizeF view, double zoom, QSizeF pan, double pixelAspect, QPointF pointer,
                     double factor)
{
    const QRectF before = imageRect(image, view, zoom, pan, pixelAspect);
    const double scale = effectiveScale(image, view, zoom, pan, pixelAspect);
    // Starts from the scale on screen, so a fitted picture zooms on without a jump.
    ZoomAndPan result{clampZoom(scale * factor), pan};
    if (before.isEmpty())
        return result;
    // Laid out with the old pan; the pointer's remaining offset is then added to it.
    const QRectF after = imageRect(image, view, result.zoom, pan, pixelAspect);
    // The point under the pointer, as a share of the picture, lands where
    // it was.
    const double shareX = (pointer.x() - before.left()) / before.width();
    const double shareY = (pointer.y() - before.top()) / before.height();
    // For a 100-pixel picture filling a 100-point view, pointer at 75 and factor 2: the new
    // rectangle starts at -50 and is 200 wide, which puts the 0.75 share at 100, so the pan
    // becomes 75 - 100 = -25.
    result.pan = QSizeF(pan.width() + pointer.x() - (after.left() + after.width() * shareX),
                        pan.height() + pointer.y() - (after.top() + after.height() * shareY));
    return result;
}

double pinchZoom(double scale, double magnification)
{
    // The magnification is a relative change: 0.5 at scale 2 gives 3.
    return clampZoom((1 + magnification) * scale);
}

} // namespace tarnwick::CanvasGeometry
