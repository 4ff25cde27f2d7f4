/*
 * Builds a word's English plural and leaves the choice of form to countPhrase: "copy" gives
 * "copies", "key" gives "keys".
 */
#include "agent/services/Counted.h"

#include "platform/text/Localization.h"

namespace tarnwick::Agent {

QString counted(qint64 count, const QString& word)
{
    const QString plural = word.endsWith(u'y') && !word.endsWith(QStringLiteral("ey"))
        ? word.chopped(1) + QStringLiteral("ies")
        : word + u's';
    return countPhrase(count, word, plural);
}

} // namespace tarnwick::Agent
