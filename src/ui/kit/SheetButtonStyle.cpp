/*
 * Derives a button's font, colours and size from the current theme and draws the button with them.
 * Nothing from the theme is kept between calls, so a painted button follows a theme change by
 * itself, but a size from sizeFor holds only until the font changes and has to be asked for again.
 * Measuring and painting start from the same font and padding, so a button of the size given by
 * sizeFor shows its label unshrunk.
 */
#include "ui/kit/SheetButtonStyle.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {

QFont SheetButtonStyle::font() const
{
    QFont font = Typography::contentFont(12, weight_ == Weight::primary ? QFont::DemiBold : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QColor SheetButtonStyle::foreground() const
{
    switch (weight_) {
    case Weight::primary:
        return rgbColor(Theme::onAccentRGB());
    case Weight::danger:
        // The ink is chosen to suit the fill beneath it. The mask drops the alpha byte that
        // QColor::rgb() sets, so 0xFF102030 is passed as 0x102030.
        return rgbColor(Theme::textOnRGB(Theme::dangerFill().rgb() & 0xFFFFFF));
    case Weight::normal:
        break;
    }
    return Theme::text().resolve();
}

QColor SheetButtonStyle::fill() const
{
    switch (weight_) {
    case Weight::primary:
        return Theme::accent();
    case Weight::danger:
        return Theme::dangerFill();
    case Weight::normal:
        break;
    }
    return Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
}

std::optional<QColor> SheetButtonStyle::border() const
{
    if (weight_ != Weight::normal)
        return std::nullopt;
    return Theme::controlOutline().resolve();
}

double SheetButtonStyle::radius()
{
    return Theme::radius(6);
}

QSize SheetButtonStyle::sizeFor(const QString& label) const
{
    const double width = QFontMetricsF(font()).horizontalAdvance(label) + 2 * kPadding;
    // Rounded up so that a fraction does not cost the label its room: a label 40.2 wide needs 68.2
    // and gets 69.
    return QSize(int(std::ceil(width)), int(kHeight));
}

void SheetButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed,
                             bool enabled, double leastScale) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's own opacity, so a caller's fade still counts: at 0.5 a
    // disabled button is drawn at 0.225.
    if (!enabled)
        painter.setOpacity(painter.opacity() * kDisabledOpacity);
    const double r = radius();
    QPainterPath shape;
    shape.addRoundedRect(rect, r, r);
    QColor fillColour = fill();
    // Only the fill fades, and in proportion to its own alpha: a glass fill of 0.8 goes to 0.6,
    // while outline and label stay as they are.
    if (pressed)
        fillColour.setAlphaF(fillColour.alphaF() * kPressedFill);
    painter.fillPath(shape, fillColour);
    if (const std::optional<QColor> outline = border()) {
        QPainterPath inside;
        inside.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
        painter.setPen(QPen(*outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(inside);
    }

    QFont labelFont = font();
    const QRectF room = rect.adjusted(kPadding, 0, -kPadding, 0);
    const double natural = QFontMetricsF(labelFont).horizontalAdvance(label);
    if (natural > room.width() && room.width() > 0) {
        // Shrinks just enough to fit, but not below leastScale. With 100 of room and a limit of
        // 0.85, a label 110 wide is scaled by about 0.91; one 125 wide stops at 0.85, is still
        // about 106 wide and is elided below.
        const double scale = std::max(leastScale, room.width() / natural);
        labelFont.setPointSizeF(labelFont.pointSizeF() * scale);
    }
    const QFontMetricsF metrics(labelFont);
    painter.setFont(labelFont);
    painter.setPen(foreground());
    painter.drawText(room, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(label, Qt::ElideRight, std::max(0.0, room.width())));
    painter.restore();
}

} // namespace tarnwick
