#pragma once

#include <QFont>
#include <QString>

namespace tarnwick {

// The text as it shows wrapped at `width` in `font` on at most `lines`
// lines: unchanged when it fits, else the first lines as they wrap and a
// last one cut at its end with "…", the lines joined by line breaks so a
// word-wrapping painter breaks exactly there.
QString limitedToLines(const QString& text, const QFont& font, int width, int lines);

} // namespace tarnwick
