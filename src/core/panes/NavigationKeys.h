#pragma once

#include <QSet>

namespace tarnwick {

// The keys that move the selection in a file list, as Qt key codes
// (QKeyEvent::key()). For these keys Qt reports the same code whatever the
// keyboard layout, so handlers that pass list navigation on (the function-key
// bar, the preview panel) can test a press against them directly.

// Down, Up, Home, End, Page Up, Page Down.
const QSet<int>& navigationKeyCodes();

// Left and Right; tested apart from the others, as the preview panel passes
// them on only while it shows at most one file.
const QSet<int>& horizontalArrowKeyCodes();

} // namespace tarnwick
