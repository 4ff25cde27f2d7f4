/*
 * Turns the criteria as typed into what a file walk can apply: a predicate over names, a compiled
 * content expression, and bounds on size and age. validate() is where an unreadable number becomes
 * a message; sizeMatches() and maxAgeMilliseconds() just ignore such a field, so a caller that
 * wants typos reported calls validate() first. Names are matched by an expression or by a mask
 * list, and allWordsPattern() rewrites its words into one of the two.
 */
#include "search/files/SearchQuery.h"

#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"
#include "platform/text/WildcardMatch.h"

#include <charconv>
#include <cmath>

namespace tarnwick {
namespace {

// Gives é typed as one code point and é stored as e plus a combining accent the same code units,
// so that they compare equal.
QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// The classes a whole word may not touch: letters and digits of every
// script, and the underscore.
const QString kWordBefore = QStringLiteral("(?<![\\p{L}\\p{N}_])");
const QString kWordAfter = QStringLiteral("(?![\\p{L}\\p{N}_])");

// A whole number of units for `value` × `scale`, truncated toward zero;
// none when it is not finite or leaves the 64-bit range.
std::optional<qint64> scaled(const std::optional<double>& value, double scale)
{
    if (!value)
        return std::nullopt;
    const double product = std::trunc(*value * scale);
    // 2^63 is the first double above the largest qint64, and converting it would be undefined, so
    // the bound itself is refused too.
    if (!std::isfinite(product) || std::abs(product) >= 0x1p63)
        return std::nullopt;
    return qint64(product);
}

std::optional<qint64> byteBound(const QString& text)
{
    return scaled(SearchQuery::number(text), 1024.0);
}

constexpr double kMillisecondsPerDay = 86'400'000.0;

// Whether a number field stops the search: text that is there but does not
// give a usable bound.
bool isRefused(const QString& text, const std::optional<qint64>& bound)
{
    // A field of blanks alone has no bound either, but counts as not set; the trimming here has to
    // agree with number().
    return !bound && !trimmedOfSpacesAndTabs(text).isEmpty();
}

QString mustBeANumber(const QString& label)
{
    return localized(QStringLiteral("%1 must be a number, like 500 or 1.5.")).arg(label);
}

} // namespace

bool operator==(const SearchQuery& a, const SearchQuery& b)
{
    // Composing is skipped when the texts are already identical. Number fields compare as text
    // too, so "1" and "1.0" make different queries.
    const auto same = [](const QString& x, const QString& y) { return x == y || composed(x) == composed(y); };
    return same(a.namePattern, b.namePattern) && a.nameIsRegex == b.nameIsRegex
           && a.nameAllWords == b.nameAllWords && a.nameCaseSensitive == b.nameCaseSensitive
           && same(a.contentText, b.contentText) && a.contentIsRegex == b.contentIsRegex
           && a.contentCaseSensitive == b.contentCaseSensitive && a.wholeWords == b.wholeWords
           && a.invertContent == b.invertContent && a.includeSubfolders == b.includeSubfolders
           && a.includeHidden == b.includeHidden && a.searchInsidePackages == b.searchInsidePackages
           && a.foldersToo == b.foldersToo && same(a.minSizeKB, b.minSizeKB)
           && same(a.maxSizeKB, b.maxSizeKB) && same(a.notOlderThanDays, b.notOlderThanDays)
           && a.maxContentScanBytes == b.maxContentScanBytes;
}

std::optional<QString> SearchQuery::validate() const
{
    if (nameIsRegex && !namePattern.isEmpty()
        && !IcuRegex(composed(namePattern), !nameCaseSensitive).isValid())
        return localized(QStringLiteral("The name pattern is not a valid regular expression."));
    // contentRegex() also gives null for an empty text, so emptiness is ruled out first.
    if (contentIsRegex && !contentText.isEmpty() && !contentRegex())
        return localized(QStringLiteral("The content pattern is not a valid regular expression."));
    if (namePattern.isEmpty() && contentText.isEmpty())
        return localized(QStringLiteral("Enter a name pattern or some text to look for."));
    if (isRefused(minSizeKB, byteBound(minSizeKB)))
        return mustBeANumber(localized(QStringLiteral("Min KB")));
    if (isRefused(maxSizeKB, byteBound(maxSizeKB)))
        return mustBeANumber(localized(QStringLiteral("Max KB")));
    // Scaled here directly, because maxAgeMilliseconds() also gives none for 0 or less, and those
    // are accepted.
    if (isRefused(notOlderThanDays, scaled(number(notOlderThanDays), kMillisecondsPerDay)))
        return localized(QStringLiteral("Newer than, days must be a number, like 7."));
    return std::nullopt;
}

SearchQuery::NameMatcher SearchQuery::nameMatcher() const
{
    if (namePattern.isEmpty())
        return [](const QString&) { return true; };
    if (nameAllWords && !nameIsRegex) {
        // The copy has the switch off, so the call below recurses only once. A blank pattern comes
        // back empty and then accepts every name.
        SearchQuery words = *this;
        std::tie(words.namePattern, words.nameIsRegex) = allWordsPattern(namePattern);
        words.nameAllWords = false;
        return words.nameMatcher();
    }
    if (nameIsRegex) {
        // Copies of the returned function share this one compiled expression.
        auto regex = std::make_shared<const IcuRegex>(composed(namePattern), !nameCaseSensitive);
        return [regex](const QString& name) { return regex->matches(composed(name)); };
    }
    auto [include, exclude] = parseMasks(namePattern);
    if (nameCaseSensitive) {
        return [include = std::move(include), exclude = std::move(exclude)](const QString& name) {
            return matchesMasks(name, true, include, exclude);
        };
    }
    // The terms are lower-cased once here rather than for every name.
    for (QString& term : include)
        term = term.toLower();
    for (QString& term : exclude)
        term = term.toLower();
    return [include = std::move(include), exclude = std::move(exclude)](const QString& name) {
        return matchesMasks(name.toLower(), true, include, exclude);
    };
}

std::shared_ptr<const IcuRegex> SearchQuery::contentRegex() const
{
    if (contentText.isEmpty())
        return nullptr;
    const QString text = composed(contentText);
    QString pattern;
    // The group keeps the word limits around the whole expression: without it, in cat|dog the
    // first limit would bind only to cat and the second only to dog.
    if (contentIsRegex)
        pattern = wholeWords ? kWordBefore + QStringLiteral("(?:") + text + u')' + kWordAfter : text;
    else
        pattern = wholeWords ? kWordBefore + IcuRegex::escaped(text) + kWordAfter : IcuRegex::escaped(text);
    auto regex = std::make_shared<const IcuRegex>(
        pattern, IcuRegex::Options{.caseInsensitive = !contentCaseSensitive, .multiline = true});
    if (!regex->isValid())
        return nullptr;
    return regex;
}

bool SearchQuery::contentMatches(const QString& text, const IcuRegex& regex, bool invert)
{
    return regex.matches(text) != invert;
}

bool SearchQuery::sizeMatches(qint64 size, bool isFolder) const
{
    if (isFolder)
        return true;
    // Both bounds are inclusive, and one that is not set restricts nothing: with a least size of
    // "1.5", 1536 bytes pass and 1535 do not.
    if (const std::optional<qint64> least = byteBound(minSizeKB); least && size < *least)
        return false;
    if (const std::optional<qint64> most = byteBound(maxSizeKB); most && size > *most)
        return false;
    return true;
}

std::optional<qint64> SearchQuery::maxAgeMilliseconds() const
{
    const std::optional<double> days = number(notOlderThanDays);
    // Written as a negation so that "nan", which the parser accepts, is caught as well.
    if (!days || !(*days > 0))
        return std::nullopt;
    return scaled(days, kMillisecondsPerDay);
}

std::pair<QStringList, QStringList> SearchQuery::parseMasks(const QString& pattern)
{
    const QString trimmed = pattern.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Only the first bar divides; a later one stays inside an exclude term, so a|b|c excludes
    // *b|c*.
    const qsizetype bar = trimmed.indexOf(u'|');
    if (bar < 0)
        return {maskTerms(trimmed), {}};
    return {maskTerms(trimmed.left(bar)), maskTerms(trimmed.mid(bar + 1))};
}

// Cuts at semicolons, commas and spaces, so a term cannot hold a space. "a; *.md" gives *a* and
// *.md: the piece between the semicolon and the space is empty and is dropped.
QStringList SearchQuery::maskTerms(const QString& part)
{
    QStringList terms;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QString piece = part.mid(start, end - start).trimmed();
        if (!piece.isEmpty())
            terms.append(containsWildcard(piece) ? piece : u'*' + piece + u'*');
    };
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == u';' || c == u',' || c == u' ') {
            take(i);
            start = i + 1;
        }
    }
    take(part.size());
    return terms;
}

std::pair<QString, bool> SearchQuery::allWordsPattern(const QString& pattern)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= pattern.size(); ++i) {
        // The end counts as a space, which closes a last word that runs up to it.
        const bool space = i == pattern.size() || pattern[i].isSpace();
        if (space && start >= 0) {
            words.append(pattern.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    if (words.isEmpty())
        return {QString(), false};
    // A lone word goes on as a mask list, where semicolon, comma and bar keep their meaning; among
    // several words they are literal.
    if (words.size() == 1) {
        QString word = words.front();
        // A backslash typed in a plain word stands for itself, not for an
        // escape of the mask syntax.
        if (!containsWildcard(word))
            word.replace(u'\\', QStringLiteral("\\\\"));
        return {word, false};
    }
    // Each lookahead starts again from the beginning of the name, which is why the order of the
    // words does not matter: cat 2024 also accepts "2024 cat.jpg".
    QString expression = QStringLiteral("^");
    for (const QString& word : words) {
        if (!containsWildcard(word)) {
            expression += QStringLiteral("(?=.*") + IcuRegex::escaped(word) + u')';
            continue;
        }
        // A word with wildcards has to span the whole name, from the anchor to the $: *.jpg
        // accepts "a.jpg" but not "a.jpg.part".
        QString translated;
        for (const QChar c : word) {
            if (c == u'*')
                translated += QStringLiteral(".*");
            else if (c == u'?')
                translated += u'.';
            else
                translated += IcuRegex::escaped(QStringView(&c, 1));
        }
        expression += QStringLiteral("(?=") + translated + QStringLiteral("$)");
    }
    return {expression, true};
}

std::optional<double> SearchQuery::number(const QString& text)
{
    QString trimmed = trimmedOfSpacesAndTabs(text);
    // A comma is a decimal point, never a thousands mark: "1,000" reads as 1, and "1,000.5" ends
    // up with two points and is refused.
    trimmed.replace(u',', u'.');
    // Only ASCII can spell a number in the C locale.
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    QByteArray bytes = trimmed.toLatin1();
    // A plus sign is a sign too, though the parser below takes only minus.
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
        // With its plus removed, "+-5" would otherwise pass as -5.
        if (bytes.startsWith('+') || bytes.startsWith('-'))
            return std::nullopt;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [stopped, error] = std::from_chars(bytes.constData(), end, value);
    // The parser stops without an error at the first character it cannot use, so "5MB" would read
    // as 5 if the end were not compared. "inf" does get through here; scaled() refuses it.
    if (error != std::errc() || stopped != end)
        return std::nullopt;
    return value;
}

} // namespace tarnwick
