#pragma once

#include "core/theme/AdaptiveColor.h"
#include "core/theme/GlassSurface.h"

#include <cstddef>

namespace tarnwick::Theme {

// The translucent colour a view paints a glass surface with, for the store's
// current theme as displayed: the surface's dark tint and its light base
// (GlassSurface::tintRGB), each at an opacity that follows the theme's
// `glassOpacity` (clamped to 0.65...0.98) weighted per surface and side,
// never above 0.98. Kept in a process-wide cache under a key that holds
// every input; the cache is emptied when it would grow past 33 entries.
// Any thread.
AdaptiveColor glassColor(GlassSurface surface);
// The same colour built afresh, without the cache.
AdaptiveColor glassNSColor(GlassSurface surface);
// The number of colours the cache holds now; for redraw-cost diagnostics.
std::size_t glassColorCacheCount();

} // namespace tarnwick::Theme
