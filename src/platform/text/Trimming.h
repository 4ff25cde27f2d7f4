#pragma once

#include <QString>

namespace tarnwick {

// `text` without spaces and tabs at either end; line breaks and other white
// space stay. Settings typed into one-line fields are read this way.
QString trimmedOfSpacesAndTabs(const QString& text);

} // namespace tarnwick
