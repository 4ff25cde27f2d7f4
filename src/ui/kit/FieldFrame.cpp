/*
 * Paints a text field's background and outline in one stroke, with colours resolved at each call;
 * it opens its own painter on the widget, so it belongs inside that widget's paint event.
 */
#include "ui/kit/FieldFrame.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"

#include <QPainter>
#include <QWidget>

namespace tarnwick {

void paintFieldFrame(QWidget& widget)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(6);
    painter.setBrush(Theme::elevated().resolve());
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    // Half a point in, the 1-point stroke falls wholly inside the widget; the radius shrinks
    // equally to keep the outer curve.
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

} // namespace tarnwick
