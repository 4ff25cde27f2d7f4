#pragma once

#include <QColor>
#include <QPalette>

namespace tarnwick {

// `palette` with the current theme's inks over a ground: the window role
// `ground`, the field and button roles `raised`, the text roles the theme's
// text (its dimmed text when disabled and for placeholders) and the
// selection the accent. For windows the platform draws from the palette
// alone (alerts, dialogs, menus), so they read in either appearance.
QPalette surfacePalette(QPalette palette, const QColor& ground, const QColor& raised);

} // namespace tarnwick
