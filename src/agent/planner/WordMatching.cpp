/*
 * Compares words at several levels of looseness: as parts or beginnings of a text, as exact
 * members of a set, by a shared stem, and as whole names folded to bare letters and digits. The
 * stem tests build on one another, each "all" form asking the single-word form for every word.
 * Apart from the name and folder-word comparisons, text is taken as it comes, so both sides must
 * already agree in case and composition.
 */
#include "agent/planner/WordMatching.h"

#include "agent/lexicon/FileLexicon.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "platform/text/TextFolding.h"

#include <algorithm>

namespace tarnwick::Agent {
namespace {

// Shared beginnings shorter than this say nothing: "pdf" is no stem of "pdfs".
constexpr qsizetype kMinimumStem = 4;

QString lettersAndDigits(const QString& text)
{
    QString kept;
    // Walks whole code points, because a letter outside the basic plane is stored as two
    // surrogates, neither of which counts as a letter by itself.
    for (const char32_t scalar : text.toUcs4()) {
        if (QChar::isLetterOrNumber(scalar))
            kept += QString::fromUcs4(&scalar, 1);
    }
    return kept;
}

QString foldedName(const QString& name)
{
    // Filtering comes last, so marks that transliteration or folding leaves behind are dropped
    // too.
    return lettersAndDigits(foldedForMatching(FileLexicon::transliterated(name)));
}

} // namespace

QString canonicalText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool mentionsAny(const QStringList& words, const QString& text)
{
    return firstMentioned(words, text).has_value();
}

std::optional<QString> firstMentioned(const QStringList& words, const QString& text)
{
    const auto found = std::find_if(words.cbegin(), words.cend(), [&](const QString& word) { return text.contains(word); });
    if (found == words.cend())
        return std::nullopt;
    return *found;
}

bool startsWithAny(const QStringList& words, const QString& text)
{
    return std::any_of(words.cbegin(), words.cend(), [&](const QString& word) { return text.startsWith(word); });
}

std::optional<QString> firstInSet(const QStringList& words, const QSet<QString>& set)
{
    const auto found = std::find_if(words.cbegin(), words.cend(), [&](const QString& word) { return set.contains(word); });
    if (found == words.cend())
        return std::nullopt;
    return *found;
}

bool allInSet(const QStringList& words, const QSet<QString>& set)
{
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) { return set.contains(word); });
}

bool hasStem(const QString& word, const QStringList& stems)
{
    return std::any_of(stems.cbegin(), stems.cend(), [&](const QString& stem) {
        // Length is counted on the stem, not the word: "phot" with four characters accepts
        // "photos", while "pdf" with three accepts only "pdf".
        return word == stem || (FileLexicon::characterCount(stem) >= kMinimumStem && word.startsWith(stem));
    });
}

bool allHaveStems(const QStringList& words, const QStringList& stems)
{
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) { return hasStem(word, stems); });
}

bool stemMatches(const QString& word, const QSet<QString>& words)
{
    const qsizetype length = FileLexicon::characterCount(word);
    return std::any_of(words.cbegin(), words.cend(), [&](const QString& other) {
        // Equality is tested before the length, so short words such as "pdf" still match
        // themselves.
        if (other == word)
            return true;
        // The shorter word decides: "doc" and "docs" give 3 and fail, "photo" and "photos" give 5
        // and go on to the prefix test.
        if (std::min(length, FileLexicon::characterCount(other)) < kMinimumStem)
            return false;
        return other.startsWith(word) || word.startsWith(other);
    });
}

bool allStemMatch(const QSet<QString>& first, const QSet<QString>& second)
{
    return std::all_of(first.cbegin(), first.cend(), [&](const QString& word) { return stemMatches(word, second); });
}

bool sameFoldedName(const QString& first, const QString& second)
{
    return !first.isEmpty() && foldedName(first) == foldedName(second);
}

QString normalizedFolderWord(const QString& name)
{
    return FileLexicon::folderWords().value(name.toLower(), name);
}

bool hasCzechLetters(const QString& text)
{
    static const QString czech = QStringLiteral("ěščřžůťďň");
    // Compares single code units, so a letter typed with a separate combining mark is found only
    // after canonicalText.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return czech.contains(c); });
}

bool hasCyrillic(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

} // namespace tarnwick::Agent
