#pragma once

#include "core/theme/AdaptiveColor.h"

#include <QColor>
#include <QRectF>

class QPainter;

// The look the visual diff's cards share: their corner radius by the
// theme's style and their fill, the glass card colour on glass themes and
// the card's own role otherwise. Main thread.
namespace tarnwick::VisualDiffCards {

// 10 on instrument themes, 4 on teenage ones, else 6.
double radius();
QColor fill(const AdaptiveColor& role);
// The outline: the controls' edge colour, which stands apart from every
// ground by 3:1 where the theme's stroke would not.
QColor outline();
// The rounded card filled and, when `stroked`, outlined 1 point inside
// its border in the outline colour.
void paint(QPainter& painter, const QRectF& rect, const AdaptiveColor& role, bool stroked);

} // namespace tarnwick::VisualDiffCards
