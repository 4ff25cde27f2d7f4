#include "ui/preflight/BoxOutlines.h"

#include <QList>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <cmath>

namespace tarnwick {
namespace {

// `outer` with its outline `width` wide drawn just inside it, smoothed, on
// a transparent picture of its own size.
QImage smoothedOutline(const QSize& outer, const QColor& colour, int width, double radius, qreal ratio)
{
    QImage image(outer * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter outline(&image);
    outline.setRenderHint(QPainter::Antialiasing);
    outline.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    outline.setBrush(Qt::NoBrush);
    const double half = width / 2.0;
    outline.drawRoundedRect(QRectF(QPointF(), QSizeF(outer)).adjusted(half, half, -half, -half), radius, radius);
    return image;
}

} // namespace

int BoxOutlines::cornerSide(int width) const
{
    return int(std::ceil(radius_ + width / 2.0));
}

const QImage& BoxOutlines::cornersFor(const QColor& colour, int width)
{
    // Made once for the whole program: cards repaint with the same few
    // colours and widths, and a smoothed outline costs more to make than
    // all of a box's other pieces to draw. Main thread only, as painting.
    static QList<Corners> made;
    const qreal ratio = layer_.ratio();
    for (const Corners& corners : made) {
        if (corners.colour == colour && corners.width == width && corners.radius == radius_
            && corners.image.devicePixelRatio() == ratio)
            return corners.image;
    }
    // A theme or screen change leaves a few sets unused; they are dropped
    // before they add up.
    if (made.size() >= kMostCorners)
        made.clear();
    const int side = 2 * cornerSide(width);
    made.append({colour, width, radius_, smoothedOutline(QSize(side, side), colour, width, radius_, ratio)});
    return made.last().image;
}

void BoxOutlines::drawWhole(const QRect& outer, const QColor& colour, int width)
{
    const QImage whole = smoothedOutline(outer.size(), colour, width, radius_, layer_.ratio());
    layer_.lay(outer.topLeft(), whole, whole.rect());
}

void BoxOutlines::draw(const QRectF& rect, const QColor& colour, double width)
{
    const int thickness = std::max(1, int(std::lround(width)));
    const double half = thickness / 2.0;
    // The outline's outer edge on whole points, so its sides are plain
    // spans.
    const QPoint topLeft(int(std::lround(rect.left() - half)), int(std::lround(rect.top() - half)));
    const QPoint bottomRight(int(std::lround(rect.right() + half)), int(std::lround(rect.bottom() + half)));
    const QRect outer(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    const int corner = cornerSide(thickness);
    if (outer.width() < 2 * corner || outer.height() < 2 * corner) {
        if (!outer.isEmpty())
            drawWhole(outer, colour, thickness);
        return;
    }
    const QImage& corners = cornersFor(colour, thickness);
    // A quarter of the corners' picture, in pixels.
    const int pixels = corners.width() / 2;
    const int right = outer.x() + outer.width();
    const int bottom = outer.y() + outer.height();
    const struct {
        QPoint at;
        QPoint from;
    } pieces[] = {{outer.topLeft(), {0, 0}},
                  {{right - corner, outer.y()}, {pixels, 0}},
                  {{outer.x(), bottom - corner}, {0, pixels}},
                  {{right - corner, bottom - corner}, {pixels, pixels}}};
    for (const auto& piece : pieces)
        layer_.lay(piece.at, corners, QRect(piece.from, QSize(pixels, pixels)));
    const int across = outer.width() - 2 * corner;
    const int down = outer.height() - 2 * corner;
    layer_.fill(QRect(outer.x() + corner, outer.y(), across, thickness), colour);
    layer_.fill(QRect(outer.x() + corner, bottom - thickness, across, thickness), colour);
    layer_.fill(QRect(outer.x(), outer.y() + corner, thickness, down), colour);
    layer_.fill(QRect(right - thickness, outer.y() + corner, thickness, down), colour);
}

} // namespace tarnwick
