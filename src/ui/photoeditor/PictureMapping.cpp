/*
 * Turns picture pixels into view points and back: a rectangle 500 wide at left 10, showing 1000
 * pixels, puts x 200 at 10 + 200 × 0.5 = 110.
 */
#include "ui/photoeditor/PictureMapping.h"

namespace tarnwick {

double PictureMapping::scale() const
{
    return pixelWidth > 0 ? rect.width() / pixelWidth : 1.0;
}

QPointF PictureMapping::toView(PhotoPoint point) const
{
    const double s = scale();
    return {rect.left() + point.x * s, rect.top() + point.y * s};
}

PhotoPoint PictureMapping::toCanvas(QPointF location) const
{
    const double s = scale();
    return {(location.x() - rect.left()) / s, (location.y() - rect.top()) / s};
}

} // namespace tarnwick
