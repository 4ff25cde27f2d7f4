#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// The words of a text in order: the maximal runs of letters and digits by
// their Unicode properties; every other character (blank, punctuation, colon,
// hyphen, symbol) separates, so "тёмно-синий" is two words and "9:16" is 9
// and 16. The one word splitter of the program: the command agent's rules and
// the visual query parse read phrases through it alike.
QStringList splitWords(const QString& text);

} // namespace tarnwick
