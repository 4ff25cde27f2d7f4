#pragma once

#include "ui/kit/FrostedGlass.h"

namespace tarnwick {

// The surface behind deck footers and other bottom bars: frosted glass
// with a clear tint at saturation 1.0 on glass themes, the theme's pane
// colour on the others.
FrostedGlass::Look deckBarLook();
FrostedGlass* deckBarBackground(QWidget* parent);

} // namespace tarnwick
