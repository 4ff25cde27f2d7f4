/*
 * Decides whether a tidying command is too vague to plan and, if so, words a question to ask back.
 * A junk or tidying word has to be present first; then saysWhatIsMeant looks for any sign of a
 * concrete wish, and one is enough to drop the question. The patterns are local statics, built at
 * first use and shared by later calls.
 */
#include "agent/planner/CleanupQuestion.h"

#include "agent/planner/PhraseClassifiers.h"
#include "agent/services/CommandLanguage.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <QStringList>

namespace tarnwick::Agent {

namespace {

bool saysWhatIsMeant(const QString& intent)
{
    // These stems are compared case-sensitively, so intent must already be in lower case.
    static const QStringList duplicateWords{
        QStringLiteral("дубликат"), QStringLiteral("дубли"), QStringLiteral("повтор"),
        QStringLiteral("одинаков"), QStringLiteral("duplicate"), QStringLiteral("dupe"),
        QStringLiteral("duplicit"), QStringLiteral("stejné soubory"),
    };
    static const IcuRegex copies(QStringLiteral("коп(ии|ий|ия)|copies|kopie"));
    // The look-behind lets the stem match only at the start of a word: "пустые" counts, "допустим"
    // does not.
    static const IcuRegex empty(QStringLiteral("(?<![\\p{L}])(пуст|empty|prázdn|prazdn)"));
    // An age needs a digit: "older than 30 days" matches, while "older files" does not.
    static const IcuRegex ageOrTarget(QStringLiteral(
        "(старш|older|starší)\\w*\\s+\\S*\\s*\\d|по\\s+(тип|дат|формат|месяц|год)|by\\s+(type|date|kind|month|year)"
        "|podle\\s+(typ|data|druh)|(в|into|do)\\s+(папк|folder|složk)"));
    for (const QString& word : duplicateWords) {
        if (intent.contains(word))
            return true;
    }
    return copies.matches(intent) || versionFilter(intent).has_value() || empty.matches(intent)
        || grouping(intent).has_value() || ageOrTarget.matches(intent);
}

} // namespace

std::optional<QString> cleanupQuestion(const QString& intent, const QString& command)
{
    // The look-ahead keeps "мусорка", the bin itself, from counting as a junk word.
    static const IcuRegex junk(QStringLiteral("лишн|ненужн|мусор(?!к)|unnecessary|unneeded|unwanted|junk|zbytečn|nepotřebn|nepotrebn"));
    static const IcuRegex tidyUp(QStringLiteral("(?<![\\p{L}])(ukliď|uklid|uklidit|úklid|pořádek|poradek)"));
    if (!junk.matches(intent) && !tidyUp.matches(intent))
        return std::nullopt;
    if (saysWhatIsMeant(intent))
        return std::nullopt;
    if (commandLanguage(command) == CommandLanguage::russian)
        return localized(QStringLiteral(
            "Что считать лишним: дубликаты, старые версии, пустые файлы — или разложить по папкам по типам?"));
    if (commandLanguage(intent, true) == CommandLanguage::czech)
        return localized(QStringLiteral(
            "Co je navíc: duplikáty, starší verze, prázdné soubory — nebo roztřídit do složek podle typu?"));
    // English serves every command taken for neither Russian nor Czech.
    return localized(QStringLiteral(
        "What counts as unneeded: duplicates, older versions, empty files — or should I sort them into folders by type?"));
}

} // namespace tarnwick::Agent
