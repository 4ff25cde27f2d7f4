/*
 * Draws a placed picture at its own opacity on top of the painter's, and fades one by changing
 * that number alone.
 */
#include "capture/studio/StudioPicture.h"

#include <QPainter>

#include <algorithm>

namespace tarnwick::StudioRender {

void StudioPicture::draw(QPainter& painter) const
{
    // The negated test skips a NaN opacity too.
    if (image.isNull() || !(opacity > 0))
        return;
    const double before = painter.opacity();
    painter.setOpacity(before * std::min(opacity, 1.0));
    painter.drawImage(rect, image);
    painter.setOpacity(before);
}

StudioPicture withOpacity(StudioPicture picture, double alpha)
{
    if (alpha >= 0.999)
        return picture;
    picture.opacity *= std::max(alpha, 0.0);
    return picture;
}

} // namespace tarnwick::StudioRender
