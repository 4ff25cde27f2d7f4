/*
 * Computes list line sizes from a scale, and the colour and strength of the selection glow from
 * the resolved theme. Both glow functions share one dark accent test, so a white glow is at full
 * strength unless it is switched off.
 */
#include "ui/kit/RowStyle.h"

#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr double kDarkAccent = 0.07;

bool darkAccent(const ThemeSpec& theme)
{
    return Theme::luminance(theme.accent) < kDarkAccent;
}

} // namespace

ListCellSize ListCellSize::of(const ListScale& scale)
{
    const double line = std::round(std::max(scale.icon, 1.3 * scale.font));
    if (scale.spacing > 0)
        return {line + scale.spacing, 0};
    // Icon 16 and font 13 give a line of round(16.9) = 17. Spacing -4 then pads by -2, and spacing
    // -12 is held at -8 and pads by -4.
    return {line, std::max(scale.spacing, -8.0) / 2};
}

namespace SelectionHalo {

QColor color()
{
    return darkAccent(Theme::resolved()) ? QColor(Qt::white) : QColor(Qt::black);
}

double strength()
{
    const ThemeSpec theme = Theme::resolved();
    if (darkAccent(theme))
        return 1;
    switch (theme.style) {
    case ThemeStyle::classic:
    case ThemeStyle::bauhaus:
    case ThemeStyle::teenage: return 0.5;
    case ThemeStyle::mono:
    case ThemeStyle::instrument: return 1;
    }
    return 1;
}

double strength(bool on)
{
    return on && !Theme::resolved().flat ? strength() : 0;
}

} // namespace SelectionHalo

} // namespace tarnwick
