/*
 * Walks the text once by code point, gathering accepted characters into a run and closing it at
 * the first rejected one.
 */
#include "platform/text/CharacterRuns.h"

namespace tarnwick {

QStringList characterRuns(const QString& text, bool (*belongs)(char32_t))
{
    QStringList runs;
    QString run;
    for (const char32_t character : text.toUcs4()) {
        if (belongs(character)) {
            run += QString::fromUcs4(&character, 1);
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    // No separator closes a run that reaches the end.
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

} // namespace tarnwick
