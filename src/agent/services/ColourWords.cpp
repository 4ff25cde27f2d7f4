/*
 * Finds colour words in a command with one regular expression per language and maps each to a
 * canonical name, so that "красная", "red" and "červená" all read as red. The phrase test splits
 * the text into words and asks the name finder about each one that is neither filler nor a picture
 * word. The swatch test stands apart: it takes such a name and sums the matching shares of a
 * picture. The word tables are static, built on first use and then only read.
 */
#include "agent/services/ColourWords.h"

#include "platform/text/CharacterRuns.h"
#include "platform/text/IcuRegex.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tarnwick::Agent {

namespace {

// The pattern decides whether a word is a colour and the stems decide which one, so a stem added
// to the pattern needs an entry in the list too. "красная" captures "красн", which begins with
// "крас" and gives red.
struct ColourLanguage {
    IcuRegex pattern;  // group 1: a colour stem
    std::vector<std::pair<QString, QString>> stems;  // stem prefix, canonical name; the first that fits names it
};

// The patterns hold lower-case letters only, so the text must be lowered before matching. The
// letter tests at both ends keep "red" from being found in "hundred" or "redo".
const std::array<ColourLanguage, 3>& colourLanguages()
{
    static const std::array<ColourLanguage, 3> languages{{
        {IcuRegex(QStringLiteral(
             "(?<![\\p{L}])(крас{1,2}н|оранжев|ж[её]лт|зел[её]н|бирюзов|серебрист|син|голуб|фиолетов|розов|пурпурн|"
             "малинов|коричнев|ч[её]рн|бел|сер)(ый|ий|ой|ая|яя|ое|ее|ые|ие|ого|его|ому|ему|ым|им|ыми|ими|ом|ем|ую|юю|"
             "ых|их|ей)(?![\\p{L}])")),
         // "серебрист" stands before "сер", so silver never reads as gray.
         {{"крас", "red"}, {"оранжев", "orange"}, {"жёлт", "yellow"}, {"желт", "yellow"}, {"зелён", "green"},
          {"зелен", "green"}, {"бирюзов", "teal"}, {"серебрист", "silver"}, {"син", "blue"}, {"голуб", "blue"},
          {"фиолетов", "purple"}, {"розов", "pink"}, {"пурпурн", "magenta"}, {"малинов", "magenta"},
          {"коричнев", "brown"}, {"чёрн", "black"}, {"черн", "black"}, {"бел", "white"}, {"сер", "gray"}}},
        {IcuRegex(QStringLiteral("(?<![\\p{L}])(red|orange|yellow|green|teal|cyan|blue|purple|violet|pink|magenta|"
                                 "brown|black|white|grey|gray|silver)(?![\\p{L}])")),
         {{"red", "red"}, {"orange", "orange"}, {"yellow", "yellow"}, {"green", "green"}, {"teal", "teal"},
          {"cyan", "teal"}, {"blue", "blue"}, {"purple", "purple"}, {"violet", "purple"}, {"pink", "pink"},
          {"magenta", "magenta"}, {"brown", "brown"}, {"black", "black"}, {"white", "white"}, {"grey", "gray"},
          {"gray", "gray"}, {"silver", "silver"}}},
        {IcuRegex(QStringLiteral("(?<![\\p{L}])(červen|oranžov|žlut|zelen|tyrkysov|modr|fialov|růžov|hněd|čern|bíl|"
                                 "šed|stříbrn)(ý|á|é|í|ou|ého|ému|ém|ým|ých|ými)(?![\\p{L}])")),
         {{"červen", "red"}, {"oranžov", "orange"}, {"žlut", "yellow"}, {"zelen", "green"}, {"tyrkysov", "teal"},
          {"modr", "blue"}, {"fialov", "purple"}, {"růžov", "pink"}, {"hněd", "brown"}, {"čern", "black"},
          {"bíl", "white"}, {"šed", "gray"}, {"stříbrn", "silver"}}},
    }};
    return languages;
}

// Compared as whole words, so "in" does not excuse "indoor".
const QSet<QString>& fillerWords()
{
    static const QSet<QString> words{"with", "of",  "the", "a",    "an",  "in",    "and",    "or",      "some",
                                     "has",  "have", "that", "which", "on", "с",    "со",     "и",       "или",
                                     "на",   "в",   "есть", "где", "которых", "которые", "s", "se", "nebo"};
    return words;
}

// Compared as beginnings of words, so "photo" also covers "photos".
const QStringList& colourContextPrefixes()
{
    static const QStringList prefixes{"цвет", "color", "colour", "barv",   "image", "picture", "photo", "картин",
                                      "фото", "изображ", "снимк", "obráz", "fotk", "tone",    "оттен", "shade"};
    return prefixes;
}

} // namespace

QStringList letterWords(const QString& text)
{
    // Any character that is no letter ends a word: "blue-green" gives two words and "red2" gives
    // "red".
    return characterRuns(text, [](char32_t character) { return QChar::isLetter(character); });
}

QStringList colorNames(const QString& text)
{
    const QString lowered = text.toLower();
    std::vector<std::pair<qsizetype, QString>> mentions;
    for (const ColourLanguage& language : colourLanguages()) {
        for (const IcuRegex::Match& match : language.pattern.allMatches(lowered)) {
            const QString& stem = match.groups.value(1);
            const auto fits = std::find_if(language.stems.begin(), language.stems.end(),
                                           [&](const auto& pair) { return stem.startsWith(pair.first); });
            if (fits != language.stems.end())
                mentions.emplace_back(match.start, fits->second);
        }
    }
    // Matches were gathered language by language, Russian first: "blue красный" yields red at 5
    // and then blue at 0, and sorting by position puts blue first.
    std::stable_sort(mentions.begin(), mentions.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    // Different words can share a name: "cyan and teal" gives teal once.
    for (const auto& [start, name] : mentions)
        if (!names.contains(name))
            names.append(name);
    return names;
}

bool isColorPhrase(const QString& text)
{
    bool namesColour = false;
    for (const QString& word : letterWords(text.toLower())) {
        if (fillerWords().contains(word))
            continue;
        if (std::any_of(colourContextPrefixes().begin(), colourContextPrefixes().end(),
                        [&](const QString& prefix) { return word.startsWith(prefix); }))
            continue;
        // One word that is neither colour, filler nor picture word fails the whole phrase: "red
        // car" stops at "car".
        if (colorNames(word).isEmpty())
            return false;
        namesColour = true;
    }
    // Still false for an empty text and for "photos" alone, where no word named a colour.
    return namesColour;
}

bool swatchesContain(const QString& color, const QList<VisualAsset::Swatch>& swatches)
{
    // Gray accepts silver, but silver does not accept gray.
    const auto accepted = [&](const QString& name) {
        return color == QLatin1String("gray") ? name == QLatin1String("gray") || name == QLatin1String("silver")
                                              : name == color;
    };
    // Shares of several swatches add up: gray at 0.05 and silver at 0.04 make 0.09, enough for
    // gray but not for silver. An empty list leaves 0.
    double share = 0;
    for (const VisualAsset::Swatch& swatch : swatches)
        if (accepted(swatch.name))
            share += swatch.share;
    return share >= 0.08;
}

} // namespace tarnwick::Agent
