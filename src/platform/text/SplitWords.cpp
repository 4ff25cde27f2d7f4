/*
 * Keeps letters and numbers by code point and leaves the splitting to characterRuns.
 */
#include "platform/text/SplitWords.h"

#include "platform/text/CharacterRuns.h"

namespace tarnwick {

QStringList splitWords(const QString& text)
{
    return characterRuns(text, [](char32_t character) { return QChar::isLetterOrNumber(character); });
}

} // namespace tarnwick
