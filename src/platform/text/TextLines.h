#pragma once

#include <QString>

// Lines of plain text as the clipboard and the previews take them apart.
namespace tarnwick {

// Whether `c` breaks a line: line feed, carriage return, vertical tab, form
// feed, next line, line separator or paragraph separator.
bool isLineBreak(QChar c);

// `text` without the white space at its ends that is not a line break
// (spaces, tabs, no-break and the other space characters).
QString trimmedSpaces(const QString& text);

// The first line with more than white space in it, trimmed as above; lines
// end at a line feed, a carriage return or the pair of both. Empty when
// there is none.
QString firstNonEmptyLine(const QString& text);

} // namespace tarnwick
