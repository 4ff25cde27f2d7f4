/*
 * Hands ColorDot a callable for the accent, not a resolved colour.
 */
#include "ui/meetings/NowDot.h"

#include "core/theme/ThemeRoles.h"

namespace tarnwick {

NowDot::NowDot(QWidget* parent) : ColorDot(kSide, [] { return Theme::sidebarAccent().resolve(); }, parent) {}

} // namespace tarnwick
