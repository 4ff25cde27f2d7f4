#pragma once

#include "core/theme/ThemeColor.h"

#include <QList>

#include <utility>

namespace tarnwick {

struct ThemeSpec;

// One soft light spot on the glass backdrop: a radial light of `color`, at
// `opacity` in the centre and fading out at `radius` times the backdrop's
// larger side, centred at (`x` * width, `y` * height) from the top left.
struct GlassGlow {
    double x = 0;
    double y = 0;
    double radius = 0;
    ThemeColor color = 0;
    double opacity = 0;

    bool operator==(const GlassGlow&) const = default;

    // The colour under the glows, for a theme as displayed.
    static ThemeColor backdropBase(const ThemeSpec& spec, bool dark);
    // The glows of a theme as displayed, in painting order; none when the
    // theme's glass is off. Dark glows are capped so no spot outshines
    // 0.09 of luminance, light ones so none outshines 0.15 of saturation.
    static QList<GlassGlow> glows(const ThemeSpec& spec, bool dark);

    // The channel at bit `shift` (16 red, 8 green, 0 blue) multiplied by the
    // factor, capped at 255, back in its bit position.
    static ThemeColor scaledChannel(int shift, ThemeColor color, double factor);
    // Hue in degrees 0 <= h < 360 and HSV saturation (0 for black).
    static std::pair<double, double> hueSaturation(ThemeColor color);
    static ThemeColor rgb(double hue, double saturation, double value);
};

} // namespace tarnwick
