/*
 * Normalises a point to the rectangle and picks one of eight spots, testing the outer columns
 * before the middle one.
 */
#include "capture/studio/CameraSpot.h"

namespace tarnwick {

CameraSpot CameraSpot::nearest(QPointF point, const QRectF& in)
{
    // Written as negations so that a NaN size ends here too.
    if (!(in.width() > 0) || !(in.height() > 0))
        return bottomRight;
    const double nx = (point.x() - in.left()) / in.width();
    const double ny = (point.y() - in.top()) / in.height();
    constexpr double third = 1.0 / 3;
    constexpr double twoThirds = 2.0 / 3;
    if (nx < third)
        return ny < third ? topLeft : ny > twoThirds ? bottomLeft : left;
    if (nx > twoThirds)
        return ny < third ? topRight : ny > twoThirds ? bottomRight : right;
    if (ny < third)
        return top;
    if (ny > twoThirds)
        return bottom;
    // There is no centre spot; nx 0.5 goes right.
    return nx < 0.5 ? left : right;
}

} // namespace tarnwick
