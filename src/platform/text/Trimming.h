#pragma once

#include <QString>
#include <QStringView>

namespace tarnwick {

// `text` without spaces and tabs at either end; line breaks and other white
// space stay. Settings typed into one-line fields are read this way.
QString trimmedOfSpacesAndTabs(const QString& text);

// `text` without horizontal blanks at either end: tabs and every Unicode
// space separator (U+00A0, U+2009 …); line breaks stay.
QStringView trimmedOfBlanks(QStringView text);

// `text` without any of `characters` at either end.
QString trimmedOf(const QString& text, QStringView characters);

} // namespace tarnwick
