#pragma once

#include <QString>
#include <QStringView>

namespace tarnwick::SpecSheet {

// A text as every comparison of header words, cell words and names sees
// it: case and diacritics folded away, lower-cased, trimmed of white space
// and line breaks at both ends.
QString foldedForm(const QString& text);

} // namespace tarnwick::SpecSheet
