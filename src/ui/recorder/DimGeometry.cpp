/*
 * Rectangle arithmetic for the dimmer, without state: one function cuts a region to a screen, the
 * other frames a rectangle.
 */
#include "ui/recorder/DimGeometry.h"

namespace tarnwick {

std::optional<QRectF> DimGeometry::hole(const QRectF& region, const QRectF& screen)
{
    const QRectF shared = region.intersected(screen);
    if (shared.isEmpty())
        return std::nullopt;
    return shared.translated(-screen.topLeft());
}

std::array<QRect, 4> DimGeometry::outlineBands(const QRect& rect, int thickness)
{
    const int t = thickness;
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    // For a rect of 100 × 50 at 10, 20 and t 2, the top band is 104 × 2 at 8, 18.
    return {QRect(x - t, y - t, w + 2 * t, t), QRect(x - t, y + h, w + 2 * t, t), QRect(x - t, y, t, h),
            QRect(x + w, y, t, h)};
}

} // namespace tarnwick
