#pragma once

#include <QPalette>

namespace tarnwick {

// `palette` with the current theme's colours in the roles the platform
// draws a list's scroll bars with (the pane behind, the raised handle, the
// strokes, the text), for every view that lists files.
QPalette listPalette(QPalette palette);

} // namespace tarnwick
