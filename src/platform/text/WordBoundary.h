#pragma once

#include <QStringView>

namespace tarnwick {

// The characters of IcuRegex's classes, for scanners that find what an
// expression would without running one.

// Whether "\w" matches the code point.
bool isWordCharacter(char32_t c);
// Whether "\s" matches the code point.
bool isSpaceCharacter(char32_t c);

// Whether "\b" matches at `position` of `text`, searched whole: where a word
// character meets a character that is none, or the text's start or end.
// Combining marks and format characters belong to the character before
// them and are never a boundary themselves.
bool isWordBoundary(QStringView text, qsizetype position);

} // namespace tarnwick
