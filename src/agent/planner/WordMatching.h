#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// How the rule check compares the words of a plan with the words of the
// command. Russian and Czech inflect, so a shared beginning of at least four
// user-perceived characters often counts as the same word. Nothing here
// lower-cases unless it says so: callers pass the command lower-cased and
// canonical (canonicalText), so that a letter typed with a combining mark
// is found like its precomposed form. Pure; any thread.
namespace tarnwick::Agent {

// The text in canonical composed form (NFC), the form the substring tests
// below expect of both sides.
QString canonicalText(const QString& text);

// Whether the text contains at least one of the words (exact, case-sensitive).
bool mentionsAny(const QStringList& words, const QString& text);
// The first word, in list order, that the text contains.
std::optional<QString> firstMentioned(const QStringList& words, const QString& text);
// Whether the text begins with one of the words.
bool startsWithAny(const QStringList& words, const QString& text);
// The first word, in list order, that the set holds exactly.
std::optional<QString> firstInSet(const QStringList& words, const QSet<QString>& set);
// Whether the set holds every word; true for no words.
bool allInSet(const QStringList& words, const QSet<QString>& set);

// Whether the word equals one of the stems, or begins with a stem of at
// least four characters (a shorter stem matches only itself).
bool hasStem(const QString& word, const QStringList& stems);
// Whether every word has one of the stems; true for no words.
bool allHaveStems(const QStringList& words, const QStringList& stems);
// Whether the set holds the word, or a word that begins with it or that it
// begins with, the shorter of the two having at least four characters.
bool stemMatches(const QString& word, const QSet<QString>& words);
// Whether every word of `first` stem-matches `second`; true when `first` is
// empty.
bool allStemMatch(const QSet<QString>& first, const QSet<QString>& second);

// Whether both texts are the same name once transliterated to Latin,
// stripped of diacritics and reduced to their letters and digits
// ("Résumé 2024" and "resume-2024"); false whenever `first` is empty.
bool sameFoldedName(const QString& first, const QString& second);
// The English folder word for Russian studio slang ("Сорс" → "source");
// any other name unchanged, its case too.
QString normalizedFolderWord(const QString& name);
// Whether the text holds one of the lower-case Czech letters ěščřžůťďň;
// the accents Czech shares with other languages (á, é, í, ó, ú, ý) and
// capitals do not count.
bool hasCzechLetters(const QString& text);
// Whether the text holds a letter of the Cyrillic block (U+0400–U+04FF);
// every choice between Russian, Czech and English answers asks it first.
bool hasCyrillic(const QString& text);

} // namespace tarnwick::Agent
