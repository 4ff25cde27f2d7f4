#pragma once

#include <QString>

// Counting and cutting text by user-perceived characters, so no letter with
// its accents and no emoji is cut in half or counted twice.
namespace tarnwick {

// How many user-perceived characters `text` holds.
qsizetype characterCount(const QString& text);
// The first `count` user-perceived characters; all of `text` when it holds
// no more.
QString leftCharacters(const QString& text, qsizetype count);

} // namespace tarnwick
