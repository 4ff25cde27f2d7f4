#pragma once

#include <QString>

namespace tarnwick {

// A tool tip that shows `text` as typed. QToolTip takes text that starts
// like markup for rich text, so a file named "<img src=…>" would be drawn as
// markup and load its picture: such text is escaped. Other text stays as it
// is, so it keeps the plain tip's one line (Qt wraps rich tips at about 20
// characters).
QString plainToolTip(const QString& text);

} // namespace tarnwick
