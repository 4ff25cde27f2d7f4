#include "ui/menus/TagCircles.h"

namespace tarnwick::TagCircles {

QRectF target(int index, double rowHeight)
{
    return QRectF(20 + 30.0 * index, (rowHeight - 18) / 2, 18, 18);
}

std::optional<int> tagCircleIndex(int count, const QPointF& point, double rowHeight)
{
    for (int i = 0; i < count; ++i) {
        const QRectF hit = target(i, rowHeight).adjusted(-4, -4, 4, 4);
        // Minimum edges belong to the square, maximum edges do not.
        if (point.x() >= hit.left() && point.x() < hit.right() && point.y() >= hit.top() && point.y() < hit.bottom())
            return i;
    }
    return std::nullopt;
}

} // namespace tarnwick::TagCircles
