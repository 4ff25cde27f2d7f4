/*
 * Reads a command's wording into a language pair, a version, a grouping or a relation, and tells
 * whether it speaks of empty things. Version, grouping and relation share one mechanism: a
 * constant table of answers with their phrases, walked from the top by firstRowMentioned, so the
 * order of rows is part of the logic. replyLanguages and versionFilter lower-case the command
 * themselves; the other functions rely on the caller having done so. The functions do not call one
 * another and keep nothing between calls but their constant tables.
 */
#include "agent/planner/PhraseClassifiers.h"

#include "agent/planner/RuleWords.h"
#include "agent/planner/WordMatching.h"
#include "platform/text/IcuRegex.h"

#include <QList>
#include <QStringList>

#include <utility>
#include <vector>

namespace tarnwick::Agent {
namespace {

// A list of pairs rather than a map, since the rows have to stay in the order they are written in:
// that order decides between answers whose phrases overlap.
template <typename Answer>
using PhraseTable = std::vector<std::pair<Answer, QStringList>>;

// The answer of the first row with a phrase the text holds.
template <typename Answer>
std::optional<Answer> firstRowMentioned(const PhraseTable<Answer>& table, const QString& text)
{
    // The row's place in the table decides, not the phrase's place in the text: "by year, then by
    // month" gives month, because that row stands above year.
    for (const auto& [answer, phrases] : table) {
        if (mentionsAny(phrases, text))
            return answer;
    }
    return std::nullopt;
}

} // namespace

// Names and texts are chosen separately, so the two may differ: "назови папки по-чешски" gives
// names in "cs" and texts in "ru".
VisionLM::Languages replyLanguages(const QString& command)
{
    static const QStringList russianNames{"по-русски", "по русски", "на русском", "русские", "кириллиц", "in russian"};
    static const QStringList czechNames{"česky", "po česku", "v češtině", "in czech", "по-чешски"};
    const QString lowered = command.toLower();

    QString name = QStringLiteral("en");
    if (mentionsAny(russianNames, lowered))
        name = QStringLiteral("ru");
    // Not an `else`: when both lists hit, this later assignment replaces "ru", so swapping the two
    // tests would change the winner.
    if (mentionsAny(czechNames, lowered))
        name = QStringLiteral("cs");

    QString text = QStringLiteral("en");
    if (hasCyrillic(command))
        text = QStringLiteral("ru");
    else if (hasCzechLetters(lowered))
        text = QStringLiteral("cs");
    return {name, text};
}

// The notLatest row has to stay first: "кроме последней версии" also holds "последней версии" from
// the latest row and would otherwise mean its opposite.
std::optional<Version> versionFilter(const QString& command)
{
    static const PhraseTable<Version> table{
        {Version::notLatest,
         {"кроме последн", "все версии кроме", "старые версии", "старых версий", "предыдущие версии",
          "прошлые версии", "older version", "old versions", "previous versions", "all but the latest",
          "except the latest", "starší verz", "kromě poslední", "staré verze"}},
        {Version::latest,
         {"последние версии", "последнюю версию", "последней версии", "последних версий", "свежие версии",
          "актуальные версии", "latest version", "newest version", "most recent version", "nejnovější verz",
          "poslední verz"}},
        {Version::oldest,
         {"первые версии", "первую версию", "первых версий", "oldest version", "first version", "první verz"}},
    };
    return firstRowMentioned(table, command.toLower());
}

// Many phrases are stems cut before the ending, so "по месяц" also meets "по месяцам". A bare "по
// размеру" means file size, as the resolution row asks for a frame or pixel word.
std::optional<Grouping> grouping(const QString& lowered)
{
    // Resolution before file size ("по размеру кадра"), document type before
    // kind ("по типам документов").
    static const PhraseTable<Grouping> table{
        {Grouping::extension, {"расшир", "по формат", "extension", "by format", "file type", "přípon"}},
        {Grouping::resolution,
         {"разреш", "размер кадр", "размеру кадр", "размерам кадр", "в пиксел", "по пиксел", "resolution", "pixel",
          "dimension", "rozlišen"}},
        {Grouping::fileSize,
         {"по размеру файл", "по весу", "по размеру", "по размерам", "by file size", "by size", "podle velikosti"}},
        {Grouping::orientation, {"ориент", "горизонт", "вертикал", "orientation", "landscape", "portrait"}},
        {Grouping::documentType,
         {"типам документ", "типу документ", "document type", "type of document", "typu dokument"}},
        {Grouping::content,
         {"по содержан", "по сюжет", "по тематик", "по темам", "по сценам", "по смыслу", "by content", "by subject",
          "by theme", "by scene", "podle obsahu", "podle tématu"}},
        {Grouping::kind, {"по тип", "по вид", "by kind", "by type", "podle typu", "podle druh"}},
        {Grouping::month, {"по месяц", "месяцам", "by month", "podle měsíc"}},
        {Grouping::year, {"по год", "годам", "by year", "podle rok"}},
        {Grouping::date, {"по дат", "по дн", "by date", "by day", "podle data", "podle dn"}},
    };
    return firstRowMentioned(table, lowered);
}

// Duplicate words win over all the rows below them, and a command that names both sources and
// exports, such as "sources of the exports", gives sources.
std::optional<Relation> relation(const QString& lowered)
{
    // Missing exports and sources before the plain words they contain.
    static const PhraseTable<Relation> table{
        {Relation::duplicates, duplicateWords()},
        {Relation::missingExports,
         {"без экспорт", "не экспорт", "неэкспорт", "without export", "not exported", "unexported", "bez export"}},
        {Relation::missingSources, {"без исходник", "без источник", "without source", "orphan", "bez zdroj"}},
        {Relation::sources, {"исходник", "источник", "source", "zdroj", "originál"}},
        {Relation::exports, {"экспорт", "export"}},
    };
    return firstRowMentioned(table, lowered);
}

bool mentionsEmpty(const QString& lowered)
{
    // The lookbehind refuses a letter just before the stem, so "пустые" counts and "непустые" does
    // not; any ending may follow.
    static const IcuRegex empty(QStringLiteral("(?<![\\p{L}])(пуст|empty|prázdn|prazdn)"));
    return empty.matches(lowered);
}

} // namespace tarnwick::Agent
