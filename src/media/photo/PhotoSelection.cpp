/*
 * Turns a selected area into a bounding rectangle and into a painted 8-bit grey mask. Both methods
 * test the variant's alternatives in turn and take whatever is left as the lasso, so a further
 * alternative needs its own branch in each or std::get throws. Painting is clipped by the mask
 * image, whereas the bounds may reach past the canvas and callers clip them.
 */
#include "media/photo/PhotoSelection.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarnwick {

PhotoRect PhotoSelection::bounds(double width, double height) const
{
    if (const auto* rect = std::get_if<Rect>(&area))
        return rect->rect;
    if (const auto* ellipse = std::get_if<Ellipse>(&area))
        return ellipse->rect;
    if (std::holds_alternative<Mask>(area))
        return {0, 0, width, height};
    const std::vector<PhotoPoint>& points = std::get<Lasso>(area).points;
    if (points.empty())
        return {};
    // Seeded from the first point, not from zero: x values 10, 40 and 25 give left 10 and width
    // 30.
    double left = points.front().x;
    double right = left;
    double top = points.front().y;
    double bottom = top;
    for (const PhotoPoint& point : points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    return {left, top, right - left, bottom - top};
}

std::optional<QImage> PhotoSelection::maskImage(const PhotoAssets& assets, bool inverted, double width,
                                               double height) const
{
    const int w = int(width);
    const int h = int(height);
    if (w <= 0 || h <= 0)
        return std::nullopt;
    QImage mask(w, h, QImage::Format_Grayscale8);
    if (mask.isNull())
        return std::nullopt;
    // A new QImage holds undefined pixels, so this fill is what makes everything outside the shape
    // black.
    mask.fill(Qt::black);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (const auto* picture = std::get_if<Mask>(&area)) {
        const std::optional<QImage> image = assets.image(picture->asset);
        if (!image)
            return std::nullopt;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), *image);
    } else if (const auto* rect = std::get_if<Rect>(&area)) {
        painter.drawRect(rect->rect.toQRectF());
    } else if (const auto* ellipse = std::get_if<Ellipse>(&area)) {
        painter.drawEllipse(ellipse->rect.toQRectF());
    } else {
        const std::vector<PhotoPoint>& points = std::get<Lasso>(area).points;
        if (points.size() < 3)
            return std::nullopt;
        QPainterPath path(points.front().toQPointF());
        for (size_t index = 1; index < points.size(); ++index)
            path.lineTo(points[index].toQPointF());
        path.closeSubpath();
        // The default odd-even rule would leave holes where the lasso crosses itself.
        path.setFillRule(Qt::WindingFill);
        painter.drawPath(path);
    }
    painter.end();
    // Inverting the finished pixels keeps soft edges complementary: an edge grey of 64 becomes
    // 191.
    if (inverted)
        mask.invertPixels();
    return mask;
}

} // namespace tarnwick
