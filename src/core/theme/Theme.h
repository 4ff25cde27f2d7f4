#pragma once

#include "core/theme/ThemeStyle.h"

namespace tarnwick::Theme {

// The corner radius to draw with for one the design asks for, by the style
// of the theme store's current theme: instrument rounds small corners more
// (under 16 grow by 4, 16 to 20 become 20), teenage draws two thirds, every
// other style the radius as asked.
double radius(double requested);
double radius(double requested, ThemeStyle style);

} // namespace tarnwick::Theme
