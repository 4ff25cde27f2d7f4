/*
 * Fills a rounded rectangle for the card views, with the colour and corner radius looked up while
 * painting.
 */
#include "ui/preflight/PreflightCard.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"

#include <QPainterPath>

namespace tarnwick::PreflightCard {

QColor fill()
{
    return Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
}

double radius(double design) { return Theme::radius(design); }

void paint(QPainter& painter, const QRectF& bounds, double design)
{
    // Keeps the antialiasing hint from leaking into whatever the caller draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius(design), radius(design));
    painter.fillPath(shape, fill());
    painter.restore();
}

} // namespace tarnwick::PreflightCard
