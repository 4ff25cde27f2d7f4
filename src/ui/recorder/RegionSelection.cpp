/*
 * Pure arithmetic on a dragged rectangle, with no state kept between calls.
 */
#include "ui/recorder/RegionSelection.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

QRectF RegionSelection::between(const QPointF& start, const QPointF& current)
{
    return QRectF(std::min(start.x(), current.x()), std::min(start.y(), current.y()),
                  std::abs(current.x() - start.x()), std::abs(current.y() - start.y()));
}

bool RegionSelection::chooses(const QRectF& rect) { return rect.width() >= 16 && rect.height() >= 16; }

bool RegionSelection::isDrawn(const QRectF& rect) { return rect.width() > 1 && rect.height() > 1; }

QString RegionSelection::sizeText(const QRectF& rect)
{
    return QStringLiteral("%1 × %2").arg(qint64(std::trunc(rect.width()))).arg(qint64(std::trunc(rect.height())));
}

QPointF RegionSelection::labelOrigin(const QRectF& rect, double viewHeight, double textHeight)
{
    constexpr double gap = 6;
    constexpr double margin = 2;
    const double above = rect.top() - gap - textHeight;
    // With text 14 high, a top at 30 puts the label at 10; a top at 20 gives 0, which is not over
    // 0, so it goes below.
    if (above > 0)
        return {rect.left(), above};
    // In a view 1080 high, a bottom at 1075 would give 1081; the limit makes it 1064, over the
    // rectangle.
    return {rect.left(), std::min(viewHeight - margin - textHeight, rect.bottom() + gap)};
}

} // namespace tarnwick
