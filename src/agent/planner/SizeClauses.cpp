/*
 * Reads file-size conditions out of a command with regular expressions and turns them into decimal
 * byte bounds. The text is first normalized so that spoken sizes become digits, then scanned by
 * five patterns in a fixed order, each match being blanked before the next pattern looks. Captured
 * numbers and units go through byteCount, the resulting clauses are sorted back into reading
 * order, and sizeLimits intersects them into one pair of bounds. The patterns are function-local
 * statics built on first use, while the working text belongs to each call.
 */
#include "agent/planner/SizeClauses.h"

#include "platform/text/IcuRegex.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace tarnwick::Agent {
namespace {

// A lookahead, so the unit stays in the text for the clause patterns to read. It lists stems
// without a word end, which lets "гиг" stand for "гига" and "гигов".
const QString kUnitAhead = QStringLiteral(
    "(?=(?:мегабайт|гигабайт|килобайт|терабайт|мег|гиг|мб|гб|кб|тб|megabyte|gigabyte|kilobyte|terabyte|meg|gig|mb|"
    "gb|kb|tb|megabajt|gigabajt|kilobajt|terabajt))");

// Holds exactly one capture group, as kUnit does; the clause functions index groups by that count,
// so a further capturing group here would shift them all.
const QString kNumber = QStringLiteral("(\\d+(?:[.,]\\d+)?)");

// The closing lookahead refuses a unit that runs on into more letters: "5 mbit" is not read as 5
// mb.
const QString kUnit = QStringLiteral(
    "(тб|tb|гб|gb|гиг\\w*|мб|mb|мег\\w*|кб|kb|килобайт\\w*|терабайт\\w*|kib|mib|gib|terabytes?|gigabytes?|"
    "megabytes?|kilobytes?|gigs?|megs?|terabajt\\w*|gigabajt\\w*|megabajt\\w*|kilobajt\\w*|байт\\w*|bytes?)"
    "(?!\\p{L})");

// A row of number words and the digits written in their place.
struct NumberWords {
    IcuRegex pattern;
    QString number;
};

// Number words are written as digits only where a unit follows directly,
// so "five hundred megabytes" is left to the row of 500.
IcuRegex numberWordsBeforeUnit(const char* words)
{
    // The lookbehind keeps a number word from matching inside a longer one, such as "ten" in
    // "often". The spaces after the word are part of the match, so the caller has to write one
    // back after the digits.
    return IcuRegex(QStringLiteral("(?<!\\p{L})(?:") + QString::fromUtf8(words) + QStringLiteral(")\\s+") + kUnitAhead);
}

const std::array<NumberWords, 18>& numberWordRows()
{
    // Rows run from top to bottom over the same text. The "five hundred" and "two hundred" rows
    // must stay above the row of 100, whose bare "hundred" would otherwise turn "five hundred mb"
    // into "five 100 mb".
    static const std::array<NumberWords, 18> rows{{
        {numberWordsBeforeUnit("полтора|полторы|полутора|jeden\\s+a\\s+půl"), "1.5"},
        {numberWordsBeforeUnit("один|одного|одному|одним|одном|одна|одной|одну|one|an?|jeden|jednoho|jedna|jednu"), "1"},
        {numberWordsBeforeUnit("два|две|двух|двум|двумя|two|dva|dvě|dvou"), "2"},
        {numberWordsBeforeUnit("три|трёх|трех|трём|трем|тремя|three|tři|tří"), "3"},
        {numberWordsBeforeUnit("четыре|четырёх|четырех|four|čtyři|čtyř"), "4"},
        {numberWordsBeforeUnit("пять|пяти|пятью|five|pět|pěti"), "5"},
        {numberWordsBeforeUnit("шесть|шести|six|šest|šesti"), "6"},
        {numberWordsBeforeUnit("семь|семи|seven|sedm|sedmi"), "7"},
        {numberWordsBeforeUnit("восемь|восьми|eight|osm|osmi"), "8"},
        {numberWordsBeforeUnit("девять|девяти|nine|devět|devíti"), "9"},
        {numberWordsBeforeUnit("десять|десяти|десятью|ten|deset|deseti"), "10"},
        {numberWordsBeforeUnit("пятнадцать|пятнадцати|fifteen|patnáct|patnácti"), "15"},
        {numberWordsBeforeUnit("двадцать|двадцати|twenty|dvacet|dvaceti"), "20"},
        {numberWordsBeforeUnit("тридцать|тридцати|thirty|třicet|třiceti"), "30"},
        {numberWordsBeforeUnit("пятьдесят|пятидесяти|fifty|padesát|padesáti"), "50"},
        {numberWordsBeforeUnit("пятьсот|пятисот|five\\s+hundred|pět\\s+set"), "500"},
        {numberWordsBeforeUnit("двести|двухсот|two\\s+hundred|dvě\\s+stě"), "200"},
        {numberWordsBeforeUnit("сто|ста|(?:a|one)\\s+hundred|hundred|sto"), "100"},
    }};
    return rows;
}

// One of the five scanning patterns and how its groups make a clause.
struct ClausePattern {
    IcuRegex regex;
    // groups[0] is the whole match and the captures follow from 1; an optional group that took no
    // part arrives empty. `at` is the match's start.
    std::optional<SizeClause> (*clause)(const QStringList& groups, qint64 at);
};

// Groups 1 and 2 are the lower number and its optional unit, 3 and 4 the upper number and its
// unit.
std::optional<SizeClause> range(const QStringList& groups, qint64 at)
{
    // "between 2 and 5 gb": the first number borrows the second unit.
    const std::optional<qint64> upper = byteCount(groups[3], groups[4]);
    const std::optional<qint64> lower = byteCount(groups[1], groups[2].isEmpty() ? groups[4] : groups[2]);
    // The caller blanks the matched words even when this gives none, so "от 5 до 1 мб" is not read
    // again as "до 1 мб".
    if (!upper || !lower || *lower >= *upper)
        return std::nullopt;
    return SizeClause{lower, upper, at};
}

// A count that byteCount refuses yields no clause at all, which keeps the rule that a clause has
// at least one bound. lowerBound does the same.
std::optional<SizeClause> upperBound(const QStringList& groups, qint64 at)
{
    const std::optional<qint64> bytes = byteCount(groups[1], groups[2]);
    return bytes ? std::optional(SizeClause{std::nullopt, bytes, at}) : std::nullopt;
}

std::optional<SizeClause> lowerBound(const QStringList& groups, qint64 at)
{
    const std::optional<qint64> bytes = byteCount(groups[1], groups[2]);
    return bytes ? std::optional(SizeClause{bytes, std::nullopt, at}) : std::nullopt;
}

// In this order: a range before its "от" or "до" half could be read alone,
// a negated comparison before the comparison it holds.
const std::array<ClausePattern, 5>& clausePatterns()
{
    // Stops a match from starting in the middle of a word or of a run of digits.
    static const QString start = QStringLiteral("(?<![\\p{L}\\p{N}])");
    // Word alternatives must stay in non-capturing groups: range expects four captures and the two
    // bound functions expect two.
    static const std::array<ClausePattern, 5> patterns{{
        {IcuRegex(start + QStringLiteral("(?:(?:от|со|с|from|between|od|mezi)\\s*)?") + kNumber + QStringLiteral("\\s*(?:")
                  + kUnit + QStringLiteral(")?\\s*(?:до|по|to|and|-|–|—|do|a)\\s*") + kNumber + QStringLiteral("\\s*")
                  + kUnit),
         range},
        {IcuRegex(start
                  + QStringLiteral("(?:не\\s+(?:больше|более|тяжелее|крупнее|выше)|максимум|no\\s+(?:more|larger|bigger|"
                                   "heavier)\\s+than|not\\s+(?:more|larger|bigger|heavier)\\s+than|at\\s+most|maximum|"
                                   "max\\.?|nejvýš\\w*|maximálně|nanejvýš)\\s*")
                  + kNumber + QStringLiteral("\\s*") + kUnit),
         upperBound},
        {IcuRegex(start
                  + QStringLiteral("(?:не\\s+(?:меньше|менее|легче|ниже)|минимум|no\\s+(?:less|smaller|lighter)\\s+than|"
                                   "not\\s+(?:less|smaller|lighter)\\s+than|at\\s+least|minimum|min\\.?|alespoň|"
                                   "minimálně|nejméně)\\s*")
                  + kNumber + QStringLiteral("\\s*") + kUnit),
         lowerBound},
        {IcuRegex(start
                  + QStringLiteral("(?:больше|более|свыше|тяжелее|крупнее|выше|от|(?:larger|bigger|heavier|more|greater)"
                                   "(?:\\s+th[ae]n)?|over|above|from|větší(?:\\s+než)?|víc\\w*\\s+než|nad|od)\\s*")
                  + kNumber + QStringLiteral("\\s*") + kUnit),
         lowerBound},
        {IcuRegex(start
                  + QStringLiteral("(?:меньше|менее|легче|ниже|до|(?:smaller|lighter|less)(?:\\s+th[ae]n)?|under|below|"
                                   "up\\s+to|menší(?:\\s+než)?|méně\\s+než|míň\\s+než|pod|do)\\s*")
                  + kNumber + QStringLiteral("\\s*") + kUnit),
         upperBound},
    }};
    return patterns;
}

// Cyrillic units are told apart by their first letter, which is enough for those kUnit can
// capture. Whatever matches no branch counts single bytes, and that includes upper-case "MB", as
// the comparisons are case-sensitive.
qint64 unitMultiplier(const QString& unit)
{
    const auto startsWithAny = [&](std::initializer_list<const char*> starts) {
        return std::any_of(starts.begin(), starts.end(),
                           [&](const char* start) { return unit.startsWith(QString::fromUtf8(start)); });
    };
    if (startsWithAny({"т", "tera"}) || unit == u"tb")
        return 1'000'000'000'000;
    if (startsWithAny({"г", "gig"}) || unit == u"gb" || unit == u"gib")
        return 1'000'000'000;
    if (startsWithAny({"м", "meg"}) || unit == u"mb" || unit == u"mib")
        return 1'000'000;
    if (startsWithAny({"к", "kilo"}) || unit == u"kb" || unit == u"kib")
        return 1'000;
    return 1;
}

} // namespace

QString normalizingSizeWords(const QString& lowered)
{
    static const IcuRegex half(QStringLiteral("(?<!\\p{L})(?:пол|половин\\w*|half(?:\\s+an?)?|půl)\\s*") + kUnitAhead);
    // The clause patterns all need digits, so a comparison that goes straight to its unit would be
    // missed without the 1 written in here.
    static const IcuRegex bareUnit(QStringLiteral(
        "(?<!\\p{L})(больше|меньше|до|свыше|более|менее|тяжелее|легче|от|over|under|than|above|below|from|než|do|od|"
        "nad|pod)\\s+(?=(?:мегабайт\\w*|гигабайт\\w*|килобайт\\w*|терабайт\\w*|megabytes?|gigabytes?|kilobytes?|"
        "terabytes?|megabajt\\w*|gigabajt\\w*|kilobajt\\w*|гиг(?:а|у|ов)?|мег(?:а|у|ов)?|gigs?|megs?|мб|гб|кб|тб|mb|gb|"
        "kb|tb)(?!\\p{L}))"));

    // Halves go before the number rows: in "half a gig" the row of 1 would otherwise take the "a"
    // and leave "half 1 gig" instead of "0.5 gig".
    QString text = half.replaceAll(lowered, QStringLiteral("0.5 "));
    for (const NumberWords& row : numberWordRows())
        text = row.pattern.replaceAll(text, row.number + u' ');
    return bareUnit.replaceAll(text, QStringLiteral("$1 1 "));
}

std::optional<qint64> byteCount(const QString& number, const QString& unit)
{
    QString written = number;
    written.replace(u',', u'.');
    if (written.isEmpty() || written.front().isSpace() || written.back().isSpace())
        return std::nullopt;
    bool parsed = false;
    const double value = written.toDouble(&parsed);
    if (!parsed)
        return std::nullopt;
    const double bytes = value * static_cast<double>(unitMultiplier(unit));
    // 2^63 is the first count a signed 64-bit integer cannot hold.
    constexpr double kLimit = 9223372036854775808.0;
    // Converting a double outside the 64-bit range to an integer is undefined, so the test comes
    // before the cast: "10000000 tb" is 1e19 and gives none. Written as a negated range, it also
    // refuses NaN, which fails both comparisons.
    if (!(bytes < kLimit && bytes > -kLimit))
        return std::nullopt;
    return static_cast<qint64>(bytes);
}

QList<SizeClause> sizeClauses(const QString& lowered)
{
    // Clause positions count from the start of this normalized text, whose length can differ from
    // `lowered`; they order the clauses but are not offsets into the original command.
    QString text = normalizingSizeWords(lowered);
    QList<SizeClause> clauses;
    for (const ClausePattern& pattern : clausePatterns()) {
        // Blanked to equal length, so positions stay those of the text and no
        // later pattern reads the same words.
        for (const IcuRegex::Match& match : pattern.regex.allMatches(text)) {
            if (const std::optional<SizeClause> clause = pattern.clause(match.groups, match.start))
                clauses << *clause;
            text.replace(match.start, match.groups.front().size(), QString(match.groups.front().size(), u' '));
        }
    }
    // Clauses were collected pattern by pattern. "under 10 mb, over 1 mb" finds the lower bound
    // first, at 13, and the upper bound at 0; sorting puts them back as spoken, the order in which
    // sizeBuckets pairs clauses with names.
    std::stable_sort(clauses.begin(), clauses.end(),
                     [](const SizeClause& a, const SizeClause& b) { return a.at < b.at; });
    return clauses;
}

std::optional<SizeLimits> sizeLimits(const QString& lowered)
{
    const QList<SizeClause> clauses = sizeClauses(lowered);
    if (clauses.isEmpty())
        return std::nullopt;
    SizeLimits limits;
    for (const SizeClause& clause : clauses) {
        // value_or lets the first bound stand as it is; later ones can only tighten it. "over 1
        // mb" and "over 5 mb" leave a minimum of 5,000,000.
        if (clause.min)
            limits.min = std::max(limits.min.value_or(*clause.min), *clause.min);
        if (clause.max)
            limits.max = std::min(limits.max.value_or(*clause.max), *clause.max);
    }
    // Equal bounds count as contradictory too. The caller cannot tell this result from a text
    // without any clause.
    if (limits.min && limits.max && *limits.min >= *limits.max)
        return std::nullopt;
    return limits;
}

bool mentionsSize(const QString& lowered)
{
    // Looser than the clause patterns: stems match anywhere and no number is needed, so "big
    // files" mentions size although sizeLimits gives none for it.
    static const IcuRegex size(QStringLiteral(
        "размер|вес|тяжел|тяжёл|легк|лёгк|больш|крупн|маленьк|мелк|мегабайт|гигабайт|килобайт|weigh|heavy|size|big|"
        "large|small|megabyte|gigabyte|velikost|velk|mal[éýá]|těžk|lehk|\\d\\s*(мб|mb|гб|gb|кб|kb)"));
    return size.matches(lowered);
}

} // namespace tarnwick::Agent
