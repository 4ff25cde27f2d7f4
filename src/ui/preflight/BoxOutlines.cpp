#include "ui/preflight/BoxOutlines.h"

#include <QPaintDevice>
#include <QPen>
#include <QRect>

#include <cmath>

namespace tarnwick {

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
    const qreal ratio = painter_.device()->devicePixelRatioF();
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
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter outline(&image);
    outline.setRenderHint(QPainter::Antialiasing);
    outline.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const double half = width / 2.0;
    outline.drawRoundedRect(QRectF(half, half, side - width, side - width), radius_, radius_);
    outline.end();
    made.append({colour, width, radius_, std::move(image)});
    return made.last().image;
}

void BoxOutlines::draw(const QRectF& rect, const QColor& colour, double width)
{
    const int thickness = std::max(1, int(std::lround(width)));
    const double half = thickness / 2.0;
    // The outline's outer edge on whole pixels, so its sides are plain
    // spans.
    const QPoint topLeft(int(std::lround(rect.left() - half)), int(std::lround(rect.top() - half)));
    const QPoint bottomRight(int(std::lround(rect.right() + half)), int(std::lround(rect.bottom() + half)));
    const QRect outer(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    const int corner = cornerSide(thickness);
    if (outer.width() < 2 * corner || outer.height() < 2 * corner) {
        // Too small for four corners and sides: smoothed as a whole.
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRoundedRect(QRectF(outer).adjusted(half, half, -half, -half), radius_, radius_);
        painter_.restore();
        return;
    }
    const QImage& corners = cornersFor(colour, thickness);
    const double pixels = corners.devicePixelRatio() * corner;
    const int right = outer.x() + outer.width();
    const int bottom = outer.y() + outer.height();
    const struct {
        QPoint at;
        QPointF from;
    } pieces[] = {{outer.topLeft(), {0, 0}},
                  {{right - corner, outer.y()}, {pixels, 0}},
                  {{outer.x(), bottom - corner}, {0, pixels}},
                  {{right - corner, bottom - corner}, {pixels, pixels}}};
    for (const auto& piece : pieces)
        painter_.drawImage(QPointF(piece.at), corners, QRectF(piece.from, QSizeF(pixels, pixels)));
    const int across = outer.width() - 2 * corner;
    const int down = outer.height() - 2 * corner;
    const bool smoothed = painter_.testRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillRect(QRect(outer.x() + corner, outer.y(), across, thickness), colour);
    painter_.fillRect(QRect(outer.x() + corner, bottom - thickness, across, thickness), colour);
    painter_.fillRect(QRect(outer.x(), outer.y() + corner, thickness, down), colour);
    painter_.fillRect(QRect(right - thickness, outer.y() + corner, thickness, down), colour);
    painter_.setRenderHint(QPainter::Antialiasing, smoothed);
}

} // namespace tarnwick
