/*
 * Turns an ink that may be translucent into an opaque colour with enough contrast: text and edge
 * flatten the ink over its ground, then pass it to Theme::legibleOver with the grounds it must
 * stand out from.
 */
#include "ui/meetings/DayCalendarInk.h"

#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"

namespace tarnwick::DayCalendarInk {
namespace {

// The result is opaque and the bottom's own alpha is ignored. A top at alpha 0.04 gives 4 % top
// and 96 % bottom.
QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// QColor::rgb() sets the alpha byte to 0xFF; the mask drops it.
ThemeColor rgbOf(const QColor& color) { return color.rgb() & 0xFFFFFF; }

QColor plate()
{
    QColor tint = Theme::sidebarText(1).resolve();
    tint.setAlphaF(0.04F);
    return over(tint, ground());
}

QColor legible(const QColor& ink, const QColor& base, std::initializer_list<ThemeColor> grounds, double ratio)
{
    return rgbColor(Theme::legibleOver(rgbOf(over(ink, base)), grounds, rgbOf(Theme::sidebarText(1).resolve()), ratio));
}

} // namespace

QColor ground() { return over(Theme::sidebarCard().resolve(), Theme::sidebarFill().resolve()); }

QColor text(const QColor& ink, bool onPlate)
{
    const QColor card = ground();
    if (!onPlate)
        return legible(ink, card, {rgbOf(card)}, kTextContrast);
    const QColor under = plate();
    // Checked against the bare card as well as the plate.
    return legible(ink, under, {rgbOf(under), rgbOf(card)}, kTextContrast);
}

QColor edge(const QColor& ink)
{
    const QColor card = ground();
    return legible(ink, card, {rgbOf(card), rgbOf(plate())}, kEdgeContrast);
}

} // namespace tarnwick::DayCalendarInk
