/*
 * Paints a clickable swatch, asking its callback for the colour at each paint.
 */
#include "ui/kit/ColourWell.h"

#include "core/theme/ControlInk.h"
#include "ui/kit/SheetButtonStyle.h"

#include <QPainter>

#include <algorithm>

namespace tarnwick {

ColourWell::ColourWell(std::function<ThemeColor()> colour, QWidget* parent)
    : QAbstractButton(parent), colour_(std::move(colour))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ColourWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(4.0, SheetButtonStyle::radius());
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    // The mask drops the top byte, and fromRgb makes the brush opaque.
    painter.setBrush(QColor::fromRgb(colour_() & 0xFFFFFF));
    // The half-point inset keeps the whole 1-point outline inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace tarnwick
