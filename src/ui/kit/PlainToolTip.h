#pragma once

#include <QString>

namespace tarnwick {

// A tool tip that shows `text` as typed. QToolTip takes text that starts
// like markup for rich text, so a file named "<img src=…>" would be drawn as
// markup and load its picture; escaped, it shows as it is. Empty stays empty
// (no tool tip).
QString plainToolTip(const QString& text);

} // namespace tarnwick
