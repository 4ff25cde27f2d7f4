#pragma once

#include <QString>
#include <QStringView>

namespace tarnwick {

// `text` as an ICU pattern that matches exactly it, between "\Q" and "\E",
// so a name taken from a document (a family or colour name holding brackets,
// dashes or "#") enters an expression unchanged. An "\E" inside the name
// would end the quote early: it is split there and the backslash quoted on
// its own.
QString quotedPattern(QStringView text);

} // namespace tarnwick
