#pragma once

#include <QString>

namespace tarnwick::Agent {

// "1 file", "0 files", "2 font families", "3 extra copies": the count and
// the word, singular only for exactly 1. The plural changes the end of the
// whole text ("y" but not "ey" becomes "ies", else "s" is added), so in a
// phrase only the last word changes.
QString counted(qint64 count, const QString& word);

} // namespace tarnwick::Agent
