/*
 * Picks the path bar's colours and draws its chevron. Nothing is kept between calls: each asks the
 * theme afresh, a path colour set by the theme comes before the fallback, and the chevron may thin
 * the dim ink further.
 */
#include "ui/pathbar/PathInk.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"

namespace tarnwick::PathInk {
namespace {

// The chevron's 9-point glyph, in a box 2 points larger for the symbol image.
constexpr double kGlyph = 11;

} // namespace

QColor strong() { return Theme::ink(&ThemePalette::pathText, Theme::text().resolve()); }

QColor dim()
{
    const QColor fallback = Theme::isCalm()
                                ? Theme::adaptive(Theme::calmTextRGB(true), Theme::calmTextRGB(false)).resolve()
                                : Theme::textDim().resolve();
    return Theme::ink(&ThemePalette::pathTextDim, fallback);
}

double chevronOpacity()
{
    // The calm fallback is painted at full strength; any other dim ink is cut to 0.7, so an alpha
    // of 0.5 ends up at 0.35.
    return Theme::isCalm() && !Theme::paletteValue(&ThemePalette::pathTextDim, Theme::isDark()) ? 1.0 : 0.7;
}

void paintChevron(QPainter& painter, const QRectF& frame)
{
    QColor ink = dim();
    ink.setAlphaF(float(ink.alphaF() * chevronOpacity()));
    const QRectF box(frame.center().x() - kGlyph / 2, frame.center().y() - kGlyph / 2, kGlyph, kGlyph);
    GlyphImage::paint(painter, box, QStringLiteral("chevron.right"), ink, false);
}

} // namespace tarnwick::PathInk
