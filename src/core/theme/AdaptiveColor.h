#pragma once

#include "core/theme/ThemeColor.h"

#include <QColor>

namespace tarnwick {

// A colour with a value for the dark and one for the light appearance,
// chosen when it is painted. A plain value.
struct AdaptiveColor {
    QColor dark;
    QColor light;

    // The value for the program's current appearance (Theme::isDark).
    QColor resolve() const;
    QColor resolve(bool isDark) const { return isDark ? dark : light; }

    bool operator==(const AdaptiveColor&) const = default;
};

// An opaque sRGB colour from 0xRRGGBB, with an optional opacity.
QColor rgbColor(ThemeColor color, double opacity = 1.0);

namespace Theme {

// The adaptive colour of two opaque 0xRRGGBB values from a process-wide
// cache keyed by both (dark << 32 | light): repeated reads hand out the very
// same object, which lives for the rest of the process. Any thread.
const AdaptiveColor& adaptive(ThemeColor dark, ThemeColor light);

} // namespace Theme
} // namespace tarnwick
