#pragma once

#include "core/panes/ViewMode.h"

#include <QString>

namespace tarnwick {

// The glyph a view mode's button and menu show ("list.bullet" for the list).
QString viewModeSymbol(ViewMode mode);

} // namespace tarnwick
