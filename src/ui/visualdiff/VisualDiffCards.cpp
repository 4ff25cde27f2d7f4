/*
 * Gives cards their shape and colours from the current theme, read at each call, so a paint after
 * a theme change uses the new look.
 */
#include "ui/visualdiff/VisualDiffCards.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick::VisualDiffCards {

double radius()
{
    return Theme::isInstrument() ? 10 : Theme::isTeenage() ? 4 : 6;
}

QColor fill(const AdaptiveColor& role)
{
    return Theme::resolved().glass ? Theme::glassCard().resolve() : role.resolve();
}

QColor outline()
{
    return Theme::controlOutline().resolve();
}

void paint(QPainter& painter, const QRectF& rect, const AdaptiveColor& role, bool stroked)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius(), radius());
    painter.fillPath(shape, fill(role));
    if (stroked) {
        painter.setPen(QPen(outline(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius() - 0.5, radius() - 0.5);
    }
    painter.restore();
}

} // namespace tarnwick::VisualDiffCards
