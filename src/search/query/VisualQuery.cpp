/*
 * Turns a phrase into the fields of a query by fixed rules. The phrase is lowercased once and read
 * in two ways: year and most shapes are looked up as substrings of the whole text, while the split
 * words give sides, colours, labels and text terms. Year-like words, inflected sides and some
 * position and shape stems are dropped before the remaining words are sorted, so they do not turn
 * into text to look for on the picture. The helpers test words against the stem tables, and the
 * methods after the constructor describe the parsed result.
 */
#include "search/query/VisualQuery.h"

#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"
#include "platform/text/RootLowercase.h"
#include "platform/text/SplitWords.h"

#include <algorithm>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Lengths of stems, words and their rests count code points, so a letter
// outside the basic plane is one character, as a person reads it.
qsizetype characters(QStringView text)
{
    // A surrogate pair is counted once, by its high half, so four letters outside the basic plane
    // give 4 although size() is 8. Slicing still has to use size(), as the callers do.
    return std::count_if(text.begin(), text.end(), [](QChar unit) { return !unit.isLowSurrogate(); });
}

// A table entry is Cyrillic when it holds anything beyond ASCII; the endings
// a word may take after it depend on that.
bool isCyrillic(QStringView entry)
{
    return std::any_of(entry.begin(), entry.end(), [](QChar unit) { return unit.unicode() > 0x7F; });
}

// Finds a needle anywhere, even inside a longer word, and so also finds needles of several words
// such as "last year", which no single word can equal.
bool containsAny(const QString& text, std::initializer_list<QStringView> needles)
{
    return std::any_of(needles.begin(), needles.end(), [&](QStringView needle) { return text.contains(needle); });
}

bool anyWordIn(const QStringList& words, const QSet<QString>& list)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& word) { return list.contains(word); });
}

bool anyWordStartsWith(const QStringList& words, QStringView stem)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& word) { return word.startsWith(stem); });
}

// A repeated word adds nothing, so matching does not score the same colour, label or term twice.
void appendOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value))
        list.append(value);
}

// The rest a Latin stem's word may end in for it to be that word's plural
// ("files", "buses", "logos").
bool isPluralRest(QStringView rest)
{
    return rest.isEmpty() || rest == u"s" || rest == u"es";
}

const IcuRegex& yearPattern()
{
    // Built on first use and then kept; the language runs this initialisation once even when
    // several threads arrive together. The word boundaries keep "20195" from being read as 2019.
    static const IcuRegex pattern(u"\\b(19|20)\\d{2}\\b"_s);
    return pattern;
}

const IcuRegex& adjectiveEndingPattern()
{
    static const IcuRegex pattern(VisualQuery::adjectiveEndings());
    return pattern;
}

std::optional<qint64> yearOf(const QString& lowered, qint64 thisYear)
{
    std::optional<qint64> year;
    // The order matters: "позапрошлом году" also contains "прошлом году", so the test for two
    // years ago has to come first. With `thisYear` 2024 it gives 2022, not 2023.
    if (containsAny(lowered, {u"позапрошл", u"two years ago"}))
        year = thisYear - 2;
    else if (containsAny(lowered, {u"прошлогодн", u"прошлого года", u"прошлом году", u"last year"}))
        year = thisYear - 1;
    else if (containsAny(lowered, {u"этого года", u"этом году", u"this year"}))
        year = thisYear;
    // A year written out says more than the words around it.
    if (const auto found = yearPattern().firstMatch(lowered)) {
        bool ok = false;
        const qint64 written = found->groups.front().toLongLong(&ok);
        if (ok)
            year = written;
    }
    return year;
}

std::optional<QString> aspectOf(const QString& lowered, const QSet<QString>& words)
{
    // The first rule that fits wins, so a phrase naming several shapes keeps one: "vertical 9:16"
    // gives "9:16", while "vertical 4:5" gives "vertical", because that rule is tried before 4:5.
    if (containsAny(lowered, {u"квадрат", u"square", u"1:1"}))
        return u"square"_s;
    if (containsAny(lowered, {u"9:16", u"сторис", u"stories", u"reels"}))
        return u"9:16"_s;
    if (containsAny(lowered, {u"16:9", u"widescreen"}))
        return u"16:9"_s;
    // The English names must be whole words, whereas the Russian stem may stand anywhere in the
    // phrase and so covers its inflected forms.
    if (lowered.contains(u"вертикальн") || words.contains(u"portrait"_s) || words.contains(u"vertical"_s))
        return u"vertical"_s;
    if (lowered.contains(u"горизонт") || words.contains(u"horizontal"_s))
        return u"horizontal"_s;
    if (lowered.contains(u"4:5"))
        return u"4:5"_s;
    if (containsAny(lowered, {u"широк", u"wide banner", u"leaderboard"}))
        return u"wide"_s;
    return std::nullopt;
}

// The word lists of the positions, made per parse.
struct PositionWords {
    QSet<QString> right;
    QSet<QString> left;
    QSet<QString> top{u"сверху"_s, u"наверху"_s, u"top"_s, u"upper"_s};
    QSet<QString> bottom{u"снизу"_s, u"внизу"_s, u"bottom"_s, u"lower"_s};
    QSet<QString> centre{u"center"_s, u"centre"_s, u"middle"_s, u"посередине"_s};

    // Sides are compared as whole words, so "правда" does not mean right. Adjective forms such as
    // "правый" and "левая" are generated from the two stems.
    PositionWords()
    {
        right = {u"справа"_s, u"right"_s, u"правее"_s};
        left = {u"слева"_s, u"left"_s, u"левее"_s};
        for (const QString& form : VisualQuery::inflections(u"прав"_s))
            right.insert(form);
        for (const QString& form : VisualQuery::inflections(u"лев"_s))
            left.insert(form);
    }
};

// The position and aspect rules look for these in the phrase themselves; a word that begins with
// one of them does not become a search term.
constexpr QStringView kDroppedStems[] = {u"верхн", u"нижн", u"вертикальн", u"горизонтальн", u"квадратн"};

// Accepts 1900 to 2100. "2019" is dropped from the terms, since the year is read from the whole
// phrase, while "1080" is outside the range and is sorted like other words.
bool isYearLike(const QString& word)
{
    if (characters(word) != 4)
        return false;
    bool ok = false;
    const int number = word.toInt(&ok);
    return ok && number >= 1900 && number <= 2100;
}

bool isInflectedStopWord(const QString& word)
{
    for (const QString& stop : VisualQuery::stopWordList()) {
        // Stop words of up to three characters are passed over, since so short a beginning would
        // swallow unrelated words; the caller tests exact stop words separately.
        if (characters(stop) <= 3 || !word.startsWith(stop))
            continue;
        const QStringView rest = QStringView(word).sliced(stop.size());
        if (isCyrillic(stop) ? characters(rest) <= 3 : isPluralRest(rest))
            return true;
    }
    return false;
}

// The value of the longest stem in `rows` that begins `word` with a rest
// that `fits`.
template <typename Fits>
std::optional<QString> longestStem(const QList<std::pair<QString, QString>>& rows, const QString& word, Fits fits)
{
    // Points into `rows`, which must outlive the loop. The strict comparison below keeps the
    // earlier row when two stems are equally long.
    const std::pair<QString, QString>* best = nullptr;
    for (const auto& row : rows) {
        if (!word.startsWith(row.first) || !fits(row.first, QStringView(word).sliced(row.first.size())))
            continue;
        if (!best || characters(row.first) > characters(best->first))
            best = &row;
    }
    return best ? std::optional(best->second) : std::nullopt;
}

std::optional<QString> colorOf(const QString& word)
{
    // The ending decides as much as the stem: "розовый" leaves "овый", which fits, so it is pink,
    // while "роза" leaves "а", which does not. "серебристый" begins with both "сер" and "серебр",
    // but only "истый", the rest after the longer stem, fits, giving silver.
    return longestStem(VisualQuery::colorStems(), word, [](const QString& stem, QStringView rest) {
        if (isCyrillic(stem))
            return adjectiveEndingPattern().matches(rest.toString());
        return VisualQuery::colorSuffixes().contains(rest);
    });
}

bool asksForText(const QString& word)
{
    return std::any_of(VisualQuery::textWords().begin(), VisualQuery::textWords().end(), [&](const QString& stem) {
        if (!word.startsWith(stem))
            return false;
        const QStringView rest = QStringView(word).sliced(stem.size());
        return isCyrillic(stem) ? characters(rest) <= 3 : isPluralRest(rest);
    });
}

std::optional<QString> labelOf(const QString& word)
{
    return longestStem(VisualQuery::labelStems(), word, [](const QString& stem, QStringView rest) {
        // A short Russian stem takes fewer letters after it, or "кот" would
        // read "котёнок" as a cat.
        if (isCyrillic(stem))
            return characters(rest) <= (characters(stem) >= 4 ? 3 : 2);
        return isPluralRest(rest);
    });
}

QString verticalName(VisualQuery::Vertical vertical)
{
    switch (vertical) {
    case VisualQuery::Vertical::top: return u"top"_s;
    case VisualQuery::Vertical::middle: return u"middle"_s;
    case VisualQuery::Vertical::bottom: return u"bottom"_s;
    }
    return {};
}

QString horizontalName(VisualQuery::Horizontal horizontal)
{
    switch (horizontal) {
    case VisualQuery::Horizontal::left: return u"left"_s;
    case VisualQuery::Horizontal::center: return u"center"_s;
    case VisualQuery::Horizontal::right: return u"right"_s;
    }
    return {};
}

} // namespace

VisualQuery::VisualQuery(const QString& phrase, const QDateTime& now)
    : raw(phrase.trimmed())
{
    const QString lowered = lowercasedInRootLocale(phrase);
    // The local calendar year is taken here, as it is for the creation time in matching, so "last
    // year" means the same on both sides.
    year = yearOf(lowered, now.toLocalTime().date().year());

    const QStringList words = splitWords(lowered);
    const QSet<QString> wordSet(words.begin(), words.end());

    const PositionWords positions;
    // When both sides are named, left wins.
    if (anyWordIn(words, positions.left))
        horizontal = Horizontal::left;
    else if (anyWordIn(words, positions.right))
        horizontal = Horizontal::right;
    if (anyWordIn(words, positions.top) || anyWordStartsWith(words, u"верхн"))
        vertical = Vertical::top;
    // No `else` here: when top and bottom are both named, this later assignment leaves bottom.
    if (anyWordIn(words, positions.bottom) || anyWordStartsWith(words, u"нижн"))
        vertical = Vertical::bottom;
    if (containsAny(lowered, {u"по центру", u"в центре"}) || anyWordIn(words, positions.centre)) {
        // Centre words fill only an axis still unset: "top center" gives "top-center" as its
        // label, and "center" alone gives "middle-center".
        if (!horizontal)
            horizontal = Horizontal::center;
        if (!vertical)
            vertical = Vertical::middle;
    }

    aspect = aspectOf(lowered, wordSet);

    const QSet<QString> structure(structureWords().begin(), structureWords().end());
    QSet<QString> sides;
    // These adjectives have already set `horizontal`; left among the words, they could become text
    // terms that a file would have to contain.
    for (const QString& form : inflections(u"прав"_s) + inflections(u"лев"_s))
        sides.insert(form);
    for (const QString& word : words) {
        if (isYearLike(word) || structure.contains(word) || sides.contains(word))
            continue;
        if (std::any_of(std::begin(kDroppedStems), std::end(kDroppedStems),
                        [&](QStringView stem) { return word.startsWith(stem); }))
            continue;
        if (stopWords().contains(word) || isInflectedStopWord(word))
            continue;
        // A word lands in one kind only, tried in this order: colour, wish for text, label, text
        // term. A single character that fits none of the first three is ignored.
        if (const auto color = colorOf(word)) {
            appendOnce(colors, *color);
        } else if (asksForText(word)) {
            wantsText = true;
        } else if (const auto label = labelOf(word)) {
            appendOnce(labelTerms, *label);
        } else if (characters(word) >= 2) {
            appendOnce(textTerms, word);
        }
    }
}

std::optional<QString> VisualQuery::positionLabel() const
{
    QStringList names;
    if (vertical)
        names.append(verticalName(*vertical));
    if (horizontal)
        names.append(horizontalName(*horizontal));
    if (names.isEmpty())
        return std::nullopt;
    return names.join(u'-');
}

bool VisualQuery::hasCriteria() const
{
    return year || !colors.isEmpty() || aspect || !labelTerms.isEmpty() || !textTerms.isEmpty() || wantsText;
}

VisualQuery::EmptyResultMessage VisualQuery::emptyResultMessage() const
{
    // A position is no criterion, so "верхний левый" alone, whose words are both dropped by the
    // parse, gets the second message.
    if (hasCriteria())
        return {pseudoMarked(localized(u"Nothing matches."_s)),
                pseudoMarked(localized(
                    u"No indexed file has all of this — try fewer words, or index the folders where it could be."_s))};
    return {pseudoMarked(localized(u"Nothing to search for in these words."_s)),
            pseudoMarked(localized(
                u"Describe what’s in the picture — objects, colours, words on it, a year, or a shape like “vertical”."_s))};
}

} // namespace tarnwick
