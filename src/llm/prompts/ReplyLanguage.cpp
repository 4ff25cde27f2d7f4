/*
 * Picks the language name by exact comparison, so "RU" or "cs-CZ" falls through to English.
 */
#include "llm/prompts/ReplyLanguage.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString replyLanguageName(const QString& code)
{
    if (code == u"ru"_s)
        return u"Russian"_s;
    if (code == u"cs"_s)
        return u"Czech"_s;
    return u"English"_s;
}

} // namespace tarnwick
