/*
 * Adjusts a requested corner radius to the theme's style.
 */
#include "core/theme/Theme.h"

#include "core/theme/ThemeStore.h"

#include <algorithm>

namespace tarnwick::Theme {

double radius(double requested) { return radius(requested, ThemeStore::shared().current().style); }

double radius(double requested, ThemeStyle style)
{
    switch (style) {
    case ThemeStyle::instrument:
        // The inner max lifts, the outer min limits the growth: 10 gives 14, 18 gives 20, 24 stays
        // 24.
        return std::min(std::max(requested, 20.0), requested + 4);
    case ThemeStyle::teenage:
        return requested * 2 / 3;
    default:
        return requested;
    }
}

} // namespace tarnwick::Theme
