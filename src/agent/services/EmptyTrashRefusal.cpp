/*
 * Recognises a request to empty the trash by running the command's text through four fixed
 * patterns, and words the refusal in the language detected for the command. The two functions
 * share no state and neither calls the other.
 */
#include "agent/services/EmptyTrashRefusal.h"

#include "agent/services/CommandLanguage.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <array>

namespace tarnwick::Agent {

bool asksToEmptyTrash(const QString& text)
{
    // Built once, on the first call. The first three want the verb right before the trash word,
    // with at most a few set words between. The last allows up to three words of any kind before
    // "from": "delete all old files from the trash" matches, a fourth word there would not.
    static const std::array<IcuRegex, 4> patterns{
        IcuRegex(QStringLiteral(R"((?<![\p{L}])(empty|clear|purge|flush|wipe)\s+(out\s+)?(the\s+|my\s+|whole\s+|entire\s+)?(trash|bin|recycle))")),
        IcuRegex(QStringLiteral(R"((очист|опорожн|вычист|почист|отчист|освобод)\w*\s+(всю\s+|мою\s+|нашу\s+|ту\s+)?(корзин|мусорк))")),
        IcuRegex(QStringLiteral(R"((vysyp|vyprázdn|vyprazdn|vyčist|vycist|smaž|smaz)\w*\s+(celý\s+|můj\s+|ten\s+)?koš)")),
        IcuRegex(QStringLiteral(R"((удал|стер|стёр|сотр|delete|remove|erase|smaž|smaz|odstraň)\w*\s+(\S+\s+){0,3}(из|from|z|ze)\s+(корзин|мусорк|the\s+trash|trash|the\s+bin|koš))")),
    };
    return std::any_of(patterns.cbegin(), patterns.cend(), [&](const IcuRegex& pattern) { return pattern.matches(text); });
}

QString emptyTrashRefusal(const QString& command)
{
    switch (commandLanguage(command, true)) {
    case CommandLanguage::russian:
        return localized(QStringLiteral("Корзину я не очищаю — всё, что я убираю, лежит там и может вернуться. "
                                        "Чтобы стереть навсегда, очистите её сами в файловом менеджере."));
    case CommandLanguage::czech:
        return localized(QStringLiteral("Koš nevysypávám — všechno, co odstraním, v něm zůstane a jde vrátit. "
                                        "Chcete-li ho vysypat natrvalo, udělejte to sami ve správci souborů."));
    // English shares the return after the switch with any value the cases don't name.
    case CommandLanguage::english:
        break;
    }
    return localized(QStringLiteral("I never empty the Trash — everything I remove goes there and can be put back. "
                                    "To empty it for good, use Empty Trash in your file manager yourself."));
}

} // namespace tarnwick::Agent
