#pragma once

#include <QFont>
#include <QString>

namespace tarnwick {

// Where a text too long for its room is cut: anywhere (after the last
// letter that fits) or after the last whole word that fits with "…".
enum class TextCut { anywhere, atWordEnd };

// The text as it shows wrapped at `width` in `font` on at most `lines`
// lines, each of its line breaks ending a line: unchanged when it fits,
// else the first lines as they wrap and a
// last one cut as `cut` says and ended with "…", the lines joined by line
// breaks so a word-wrapping painter breaks exactly there.
QString limitedToLines(const QString& text, const QFont& font, int width, int lines,
                       TextCut cut = TextCut::anywhere);

// The text on one line of `width` in `font`: whole when it fits, else its
// words up to the last that fits with "…" after it, the spaces and
// separators ("·", ",", ";", ":", dashes) before the cut left out; a first
// word wider than the room alone is cut after its last letter that fits.
QString elidedAtWordEnd(const QString& text, const QFont& font, int width);

} // namespace tarnwick
