#pragma once

#include "core/theme/AppearanceMode.h"

class QWidget;

namespace tarnwick {

class DesktopColorScheme;

namespace Theme {

// Pushes the appearance mode onto the program: `light` and `dark` set the
// app-wide appearance flag outright, `system` follows the desktop's colour
// scheme and keeps following it until another mode is applied. The
// application palette and every top-level window except tool, popup and
// frameless windows (frameless windows that take the appearance excepted)
// then get the theme's base as their background; the application palette
// also the theme's inks (surfacePalette). Windows opened later take the
// application palette. A switch between light and dark is announced through
// ThemeNotifier::didChange, on which every view resolves its colours again.
// Run it again when the current theme changes. Does nothing without an
// application object. Main thread.
void applyAppearance(AppearanceMode mode);
void applyAppearance(AppearanceMode mode, DesktopColorScheme& desktop);

// Marks a frameless top-level window, whose own title row stands in for
// the system's, as one the appearance paints like a titled window.
void takeAppearance(QWidget& window);

// Whether a titled window should show a separator under its title bar: never
// on a dark appearance, and on a light one only when the theme has glass off.
// Window managers draw Linux title bars, so nothing applies this decision.
bool showsTitleBarSeparator(const QWidget& window);

} // namespace Theme
} // namespace tarnwick
