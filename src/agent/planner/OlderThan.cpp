/*
 * Turns an age phrase in a command into a number of days by scanning words, without parsing the
 * sentence. It finds the first comparison word, splits the text after it into words and walks the
 * first four, remembering the latest number until a unit ends the walk. So "older than 3 months"
 * passes over "than", keeps 3, meets "months" and gives 90. The tables are built on first use and
 * only read afterwards.
 */
#include "agent/planner/OlderThan.h"

#include "platform/text/IcuRegex.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tarnwick::Agent {
namespace {

// The comparison word is followed by at most this many words before its unit.
constexpr qsizetype kWordsAfter = 4;

struct Unit {
    IcuRegex word;
    qint64 days;
};

// The patterns are anchored at both ends because they are tried on one word at a time. Months and
// years are flat 30 and 365 days, with no calendar behind them.
const std::array<Unit, 4>& units()
{
    static const std::array<Unit, 4> table{{
        {IcuRegex(QStringLiteral("^(days?|дн\\w*|ден|den|dn\\w*|сутк\\w*)$")), 1},
        {IcuRegex(QStringLiteral("^(weeks?|недел\\w*|týd\\w*|tyd\\w*)$")), 7},
        {IcuRegex(QStringLiteral("^(months?|месяц\\w*|měs\\w*|mes\\w*)$")), 30},
        {IcuRegex(QStringLiteral("^(years?|год\\w*|лет|rok\\w*|roky|let)$")), 365},
    }};
    return table;
}

const QHash<QString, qint64>& numberWords()
{
    static const QHash<QString, qint64> words{
        {"a", 1},      {"an", 1},      {"one", 1},     {"один", 1},       {"одного", 1},   {"jeden", 1},
        {"jednoho", 1}, {"two", 2},    {"два", 2},     {"двух", 2},       {"dva", 2},      {"dvou", 2},
        {"three", 3},  {"три", 3},     {"трёх", 3},    {"трех", 3},       {"tři", 3},      {"tri", 3},
        {"six", 6},    {"шесть", 6},   {"шести", 6},   {"šest", 6},       {"šesti", 6},    {"twelve", 12},
        {"двенадцать", 12}, {"dvanáct", 12},
    };
    return words;
}

// Words are runs of letters, digits, "." and ","; so "1.5" is one word.
QStringList wordsOf(const QString& text)
{
    QStringList words;
    QString word;
    // Walking code points instead of UTF-16 units keeps a character outside the basic plane whole,
    // and counting marks as word characters keeps a letter together with its combining accent.
    for (const char32_t scalar : text.toUcs4()) {
        if (QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar) || scalar == U'.' || scalar == U',') {
            word += QString::fromUcs4(&scalar, 1);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

bool isInteger(const QString& word)
{
    const QStringView digits = word.startsWith(u'+') || word.startsWith(u'-') ? QStringView(word).mid(1) : word;
    return !digits.isEmpty()
        && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<qint64> olderThanDays(const QString& lowered)
{
    static const IcuRegex comparison(QStringLiteral("(?<![\\p{L}])(older|старше|давнее|starší|starsi)(?![\\p{L}])"));
    const std::optional<IcuRegex::Match> found = comparison.firstMatch(lowered);
    if (!found)
        return std::nullopt;

    std::optional<qint64> number;
    // Group 0 is the whole match and the lookarounds consume nothing, so the start plus its length
    // is the end of the comparison word.
    for (const QString& word : wordsOf(lowered.mid(found->start + found->groups.front().size())).mid(0, kWordsAfter)) {
        if (isInteger(word)) {
            bool fits = false;
            number = word.toLongLong(&fits);
            if (!fits)
                return std::nullopt;
            continue;
        }
        if (const auto named = numberWords().constFind(word); named != numberWords().cend()) {
            number = *named;
            continue;
        }
        for (const Unit& unit : units()) {
            if (!unit.word.matches(word))
                continue;
            qint64 days = 0;
            if (__builtin_mul_overflow(number.value_or(1), unit.days, &days))
                return std::nullopt;
            // For "older than 0 days" the product is 0 and is raised to 1.
            return std::max<qint64>(days, 1);
        }
    }
    return std::nullopt;
}

} // namespace tarnwick::Agent
