/*
 * Picks the opaque tint under each kind of glass from the theme's palettes, taking an explicit
 * fill where the palette has one and a derived colour otherwise. The shorter overload only fetches
 * the shared lift floor, so the longer one depends on its arguments alone.
 */
#include "core/theme/GlassSurface.h"

#include "core/theme/ColorMath.h"
#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/ThemeSpec.h"

#include <algorithm>

namespace tarnwick {
namespace {

constexpr ThemeColor forestShade = 0x14211B;

// The dark pane and sidebar start: forest in the bauhaus style, else the
// dark chrome darkened by 32%.
ThemeColor darkGlassStart(const ThemeSpec& spec)
{
    return spec.style == ThemeStyle::bauhaus ? forestShade : Theme::mix(Theme::black, spec.dark.chrome, 0.32);
}

} // namespace

ThemeColor GlassSurface::tintRGB(GlassSurface surface, const ThemeSpec& spec, bool dark)
{
    return tintRGB(surface, spec, dark, glassLiftFloor());
}

ThemeColor GlassSurface::tintRGB(GlassSurface surface, const ThemeSpec& spec, bool dark, double externalLift)
{
    if (!dark) {
        const ThemeColor bar = Theme::mix(Theme::white, spec.light.chrome, 0.5);
        switch (surface) {
        // The fill is optional; without it a sidebar matches the bar.
        case sidebar: return spec.light.sidebarFill.value_or(bar);
        case GlassSurface::bar: return bar;
        case pane:
        case island: return Theme::white;
        }
    }
    switch (surface) {
    case pane: {
        // Only the theme's own lift is limited to 0...0.25; the external one acts as a floor. A
        // theme lift of 0.10 with an external 0.15 gives 0.15.
        const double lift = std::max(std::min(std::max(spec.glassLift, 0.0), 0.25), externalLift);
        const ThemeColor start = darkGlassStart(spec);
        return lift > 0 ? Theme::mix(Theme::white, start, lift) : start;
    }
    // Starts from the same colour as a pane but takes no lift, so the two differ once a lift
    // applies.
    case sidebar: return spec.dark.sidebarFill.value_or(darkGlassStart(spec));
    case island: return spec.dark.toolbarFill.value_or(spec.dark.elevated);
    case bar: return spec.dark.chrome;
    }
    return spec.dark.chrome;
}

} // namespace tarnwick
