/*
 * Derives control colours from the theme's own roles by pushing each ink towards the text colour
 * until it reaches a fixed contrast. The adaptive inks are computed for both appearances at once,
 * while the plain QColor ones follow the appearance current at the call. Both go through one
 * helper, so they are measured against the same three grounds.
 */
#include "core/theme/ControlInk.h"

#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"

namespace tarnwick::Theme {
namespace {

// Outlines need 3:1, text 4.5:1.
constexpr double kOutlineContrast = 3.0;
constexpr double kTextContrast = 4.5;

// QColor::rgb() sets the alpha in the top byte; the mask leaves the bare 0xRRGGBB that the colour
// arithmetic works on.
ThemeColor rgbOf(const QColor& colour) { return colour.rgb() & 0xFFFFFF; }

// The ink moved toward the text until it reads on every ground controls lie on.
ThemeColor legible(const QColor& ink, bool dark, double contrast)
{
    return legibleOver(rgbOf(ink),
                       {rgbOf(base().resolve(dark)), rgbOf(pane().resolve(dark)), rgbOf(elevated().resolve(dark))},
                       rgbOf(text().resolve(dark)), contrast);
}

} // namespace

const AdaptiveColor& controlOutline()
{
    return adaptive(legible(stroke().resolve(true), true, kOutlineContrast), legible(stroke().resolve(false), false, kOutlineContrast));
}

const AdaptiveColor& promptInk()
{
    return adaptive(legible(textDim().resolve(true), true, kTextContrast), legible(textDim().resolve(false), false, kTextContrast));
}

const AdaptiveColor& warningInk()
{
    return adaptive(legible(warning(), true, kTextContrast), legible(warning(), false, kTextContrast));
}

// The contrast is worked out on the colour without its alpha, which is put back on the result.
QColor readable(const QColor& ink) { return rgbColor(legible(ink, isDark(), kTextContrast), ink.alphaF()); }

QColor outlineInk(const QColor& ink) { return rgbColor(legible(ink, isDark(), kOutlineContrast), ink.alphaF()); }

QColor dangerText() { return readable(danger()); }

QColor accentText() { return readable(accent()); }

// Contrast is symmetric, so the fill takes the ink's place and the white title the ground's. The
// search always has an end, since black against white reaches 21:1.
QColor dangerFill() { return rgbColor(legibleOver(rgbOf(danger()), {white}, black, kTextContrast)); }

} // namespace tarnwick::Theme
