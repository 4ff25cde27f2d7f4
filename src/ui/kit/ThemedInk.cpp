/*
 * Reads optional ink roles afresh at each call; an unset role yields the caller's fallback or, in
 * the other function, nullopt.
 */
#include "ui/kit/ThemedInk.h"

#include "core/theme/Appearance.h"

namespace tarnwick {

QColor themedInk(Theme::OptionalRoleField role, const QColor& fallback) { return Theme::ink(role, fallback); }

std::optional<QColor> themedInkIfSet(Theme::OptionalRoleField role)
{
    if (const std::optional<ThemeColor> value = Theme::paletteValue(role, Theme::isDark()))
        return rgbColor(*value);
    return std::nullopt;
}

} // namespace tarnwick
