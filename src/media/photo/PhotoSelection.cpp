#include "media/photo/PhotoSelection.h"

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

} // namespace tarnwick
