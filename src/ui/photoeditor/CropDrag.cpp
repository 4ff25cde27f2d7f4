/*
 * Works out a crop in fractions of the picture from a drag in screen points, and maps a crop back
 * to the screen. Nothing is kept between calls: the caller passes the same start crop and the
 * whole translation each time.
 */
#include "ui/photoeditor/CropDrag.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::CropDrag {
namespace {

double orElse(double value, double fallback)
{
    // A frame without height makes 0 / 0 above a still pointer, and NaN would pass through min and
    // max.
    return std::isnan(value) ? fallback : value;
}

double inside(double origin, double side)
{
    return std::min(std::max(origin, 0.0), 1 - side);
}

} // namespace

std::optional<PhotoRect> dragged(const PhotoRect& start, Grip grip, QPointF translation, const QRectF& frame,
                                 std::optional<double> ratio)
{
    if (!(frame.width() > 0))
        return std::nullopt;
    const double dx = translation.x() / frame.width();
    const double dy = translation.y() / frame.height();
    if (grip == Grip::move)
        return PhotoRect{inside(start.x + dx, start.width), inside(start.y + dy, start.height), start.width,
                         start.height};
    // Grip 2 (top right) becomes corner 1: odd, so right, and below 2, so top.
    const int corner = int(grip) - 1;
    const bool right = corner % 2 == 1;
    const bool bottom = corner >= 2;
    double left = start.x;
    double top = start.y;
    double rightEdge = start.x + start.width;
    double bottomEdge = start.y + start.height;
    (right ? rightEdge : left) += dx;
    (bottom ? bottomEdge : top) += dy;
    left = std::max(orElse(left, 0), 0.0);
    top = std::max(orElse(top, 0), 0.0);
    rightEdge = std::min(orElse(rightEdge, 1), 1.0);
    bottomEdge = std::min(orElse(bottomEdge, 1), 1.0);
    double w = std::max(rightEdge - left, kLeastSide);
    double h = std::max(bottomEdge - top, kLeastSide);
    if (ratio) {
        h = w / *ratio;
        // Width 0.8 at ratio 0.5 would need height 1.6, so the height stops at 1 and the width
        // becomes 0.5.
        if (h > 1) {
            h = 1;
            w = *ratio;
        }
    }
    // The corner across from the dragged one stays.
    const double x = right ? left : rightEdge - w;
    const double y = bottom ? top : bottomEdge - h;
    // With a ratio the height can outgrow the room left: top 0.5 and height 0.8 slide up to 0.2.
    return PhotoRect{inside(x, w), inside(y, h), w, h};
}

QRectF onScreen(const PhotoRect& crop, const QRectF& frame)
{
    return {frame.x() + crop.x * frame.width(), frame.y() + crop.y * frame.height(), crop.width * frame.width(),
            crop.height * frame.height()};
}

} // namespace tarnwick::CropDrag
