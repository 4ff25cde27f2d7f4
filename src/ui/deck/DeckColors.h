#pragma once

#include "core/theme/AdaptiveColor.h"

#include <QColor>

#include <functional>

namespace tarnwick::DeckColors {

// The colour at opacity p: its alpha multiplied by p.
QColor at(const QColor& colour, double opacity);
// An adaptive role, resolved for the appearance when asked.
std::function<QColor()> role(const AdaptiveColor& colour, double opacity = 1.0);
// The theme's elevated colour, or the glass white (glassElevated) under
// the glass look: the fill of large fields and of menus off cards.
QColor raised();

} // namespace tarnwick::DeckColors
