/*
 * Chooses the base colour and the four light spots of a glass backdrop from a theme. A set is
 * picked by accent and style, then each spot is adjusted for the appearance: dark ones are dimmed
 * by luminance, light ones are paled and limited by saturation. The HSV helpers serve both steps,
 * finding the accent's hue for the choice and building colours turned away from it. Nothing is
 * stored between calls.
 */
#include "core/theme/GlassGlow.h"

#include "core/theme/ColorMath.h"
#include "core/theme/ThemeSpec.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnwick {
namespace {

QList<GlassGlow> defaultSet(const ThemeSpec& spec)
{
    ThemeColor brightened = spec.accent;
    // A very dark accent would hardly show as a light, so its channels are raised by 30%, 100
    // becoming 130. The three results occupy separate bits and can be joined with OR.
    if (Theme::luminance(spec.accent) < 0.12)
        brightened = GlassGlow::scaledChannel(16, spec.accent, 1.3) | GlassGlow::scaledChannel(8, spec.accent, 1.3)
                     | GlassGlow::scaledChannel(0, spec.accent, 1.3);
    return {
        {0.10, 0.20, 0.60, brightened, 0.62},
        {0.90, 0.08, 0.50, Theme::mix(0x1B3A78, spec.accent, 0.5), 0.65},
        {0.80, 0.88, 0.42, spec.danger, 0.32},
        {0.32, 0.96, 0.28, spec.warning, 0.18},
    };
}

// A warm, saturated accent would drown in its own glow: its glows take
// hues away from it instead.
QList<GlassGlow> awayFromAccent(const ThemeSpec& spec, double hue)
{
    const auto at = [hue](double turn, double saturation, double value) {
        // Wraps past the full circle: hue 350 turned by 180 is 530, which becomes 170.
        return GlassGlow::rgb(std::fmod(hue + turn, 360.0), saturation, value);
    };
    return {
        {0.10, 0.20, 0.60, at(180, 0.62, 0.48), 0.62},
        {0.90, 0.08, 0.50, at(215, 0.68, 0.50), 0.65},
        {0.80, 0.88, 0.36, spec.accent, 0.32},
        {0.32, 0.96, 0.28, at(165, 0.62, 0.55), 0.20},
    };
}

const QList<GlassGlow> forestGreens{
    {0.10, 0.20, 0.65, 0x5C946E, 0.62},
    {0.90, 0.08, 0.55, 0x46755F, 0.65},
    {0.80, 0.88, 0.50, 0x3B6658, 0.45},
    {0.32, 0.96, 0.40, 0x437057, 0.35},
};

} // namespace

ThemeColor GlassGlow::backdropBase(const ThemeSpec& spec, bool dark)
{
    if (spec.style == ThemeStyle::bauhaus)
        return dark ? 0x1D2F27 : Theme::mix(0x4E7A62, spec.light.base, 0.24);
    // The amount belongs to the first colour: dark is the palette's base with 45% black, light is
    // the light base with 5% accent.
    return dark ? Theme::mix(Theme::black, spec.dark.base, 0.45) : Theme::mix(spec.accent, spec.light.base, 0.05);
}

QList<GlassGlow> GlassGlow::glows(const ThemeSpec& spec, bool dark)
{
    if (!spec.glass)
        return {};
    QList<GlassGlow> set = defaultSet(spec);
    const auto [hue, saturation] = hueSaturation(spec.accent);
    // A grey has hue 0 and would pass for red; the saturation test keeps it out.
    if (saturation > 0.35 && (hue < 70 || hue > 320))
        set = awayFromAccent(spec, hue);
    // Comes last so that the fixed greens win over either set, whatever the accent.
    if (spec.style == ThemeStyle::bauhaus)
        set = forestGreens;

    // Indexed by a glow's position, so a set may not hold more than four glows unless this grows
    // too.
    static constexpr std::array<double, 4> lightOpacities{0.65, 0.55, 0.40, 0.38};
    for (qsizetype i = 0; i < set.size(); ++i) {
        GlassGlow& glow = set[i];
        if (dark) {
            const double light = Theme::luminance(glow.color);
            // Dims only what exceeds the cap: luminance 0.5 at opacity 0.62 gives 0.31, so the
            // opacity drops to 0.18. Black never enters the branch, so the division is never by
            // zero.
            if (glow.opacity * light > 0.09)
                glow.opacity = 0.09 / light;
        } else {
            // Paled before the saturation is measured, because the cap applies to the colour as
            // painted. At saturation 0.5, an opacity of 0.65 gives 0.325 and is cut to 0.30.
            glow.color = Theme::mix(Theme::white, glow.color, 0.5);
            glow.opacity = lightOpacities[std::size_t(i)];
            const double colourfulness = hueSaturation(glow.color).second;
            if (glow.opacity * colourfulness > 0.15)
                glow.opacity = 0.15 / colourfulness;
        }
    }
    return set;
}

ThemeColor GlassGlow::scaledChannel(int shift, ThemeColor color, double factor)
{
    const double channel = double((color >> shift) & 0xFF) * factor;
    return ThemeColor(std::min(std::round(channel), 255.0)) << shift;
}

std::pair<double, double> GlassGlow::hueSaturation(ThemeColor color)
{
    const double r = ((color >> 16) & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = (color & 0xFF) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double span = high - low;
    const double saturation = high > 0 ? span / high : 0;
    double hue = 0;
    if (span > 0) {
        // Picks the sector by the strongest channel; on a tie red goes before green and green
        // before blue.
        if (high == r)
            hue = 60 * std::fmod((g - b) / span, 6.0);
        else if (high == g)
            hue = 60 * ((b - r) / span + 2);
        else
            hue = 60 * ((r - g) / span + 4);
    }
    // Reds leaning to blue come out negative: 0xFF0080 gives about -30, which becomes 330.
    if (hue < 0)
        hue += 360;
    return {hue, saturation};
}

ThemeColor GlassGlow::rgb(double hue, double saturation, double value)
{
    const double chroma = value * saturation;
    const double sector = std::fmod(hue, 360.0) / 60.0;
    const double second = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(sector)) {
    case 0: r = chroma, g = second; break;
    case 1: r = second, g = chroma; break;
    case 2: g = chroma, b = second; break;
    case 3: g = second, b = chroma; break;
    case 4: r = second, b = chroma; break;
    default: r = chroma, b = second; break;
    }
    const double lift = value - chroma;
    const auto byte = [lift](double channel) { return ThemeColor(std::round((channel + lift) * 255.0)); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

} // namespace tarnwick
