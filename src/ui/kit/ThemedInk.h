#pragma once

#include "core/theme/ThemeRoles.h"

#include <QColor>

#include <optional>

// Text colours from the theme's optional ink roles (the status text, the
// grid's names, the path bar ...), for views that draw text in a role the
// theme may leave unset. Both decide for the program's current appearance
// when asked, so a view asks again whenever it paints. Main thread.
namespace tarnwick {

// The role's colour, or `fallback` when the theme leaves it unset.
QColor themedInk(Theme::OptionalRoleField role, const QColor& fallback);

// The role's colour, or none when the theme leaves it unset: the text then
// keeps the colour it inherits.
std::optional<QColor> themedInkIfSet(Theme::OptionalRoleField role);

} // namespace tarnwick
