/*
 * Checks the small text tests that a command's words are matched with: phrases in a list, stems,
 * folded names, folder words and the letters of a language. They are plain functions over strings,
 * lists and sets, and their answers depend on list order, word length and Unicode form. Text has
 * to be lower-cased and made canonical before the phrase and letter tests, which compare what they
 * are given as it stands.
 */
#include "agent/planner/WordMatching.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

// Decodes UTF-8 explicitly, so the tables below can hold plain char literals with Cyrillic and
// Czech letters.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(WordMatchingTest, ListTestsWalkTheListInOrder)
{
    // The space that ends "это " is part of the phrase and keeps it from matching inside "этот".
    EXPECT_TRUE(mentionsAny({"это "}, text("это файл")));
    EXPECT_FALSE(mentionsAny({"это "}, text("этот файл")));
    EXPECT_FALSE(mentionsAny({}, text("это файл")));
    // Case-sensitive: the caller lower-cases the command.
    EXPECT_FALSE(mentionsAny({"move"}, text("Move it")));
    // The order of the list decides, not the order in the text: "rar" comes first in "rar and
    // zip", yet "zip" is the answer.
    EXPECT_EQ(firstMentioned({"zip", "rar"}, text("rar and zip")), QStringLiteral("zip"));
    EXPECT_EQ(firstMentioned({"zip"}, text("tar")), std::nullopt);
    EXPECT_TRUE(startsWithAny({"найди", "find"}, text("find these")));
    EXPECT_FALSE(startsWithAny({"найди", "find"}, text("please find")));
    const QSet<QString> set{"b", "c"};
    // The list is walked, not the set, so "c" is found before "b".
    EXPECT_EQ(firstInSet({"a", "c", "b"}, set), QStringLiteral("c"));
    EXPECT_EQ(firstInSet({"a", "bb"}, set), std::nullopt);
    // An empty list holds nothing that could be outside the set, so the answer is true.
    EXPECT_TRUE(allInSet({}, set));
    EXPECT_TRUE(allInSet({"b", "c"}, set));
    EXPECT_FALSE(allInSet({"b", "cc"}, set));
}

TEST(WordMatchingTest, CanonicallyEquivalentTextsMatchOnceMadeCanonical)
{
    // "й" typed as "и" and a combining breve, "ř" as "r" and a caron.
    const QString decomposed = text("найди\u0306 a pr\u030Cesun");
    // The search compares code units, so the single letter "й" is not found where the text has "и"
    // and a breve. canonicalText joins the two into one letter, and does the same for "ř", which
    // the Czech test below needs.
    EXPECT_FALSE(mentionsAny({text("найдй")}, decomposed));
    EXPECT_TRUE(mentionsAny({text("найдй")}, canonicalText(decomposed)));
    EXPECT_FALSE(hasCzechLetters(decomposed));
    EXPECT_TRUE(hasCzechLetters(canonicalText(decomposed)));
}

TEST(WordMatchingTest, StemsCountFromFourCharacters)
{
    // A stem of four or more characters matches the beginning of a word, a shorter one only the
    // whole word: "png" fits "png" but not "pngs". The relation goes one way, so "доку" does not
    // have the longer stem "документ".
    const struct {
        const char* word;
        QStringList stems;
        bool has;
    } table[] = {
        {"png", {"png"}, true},
        {"pngs", {"png"}, false},
        {"документы", {"документ"}, true},
        {"доку", {"документ"}, false},
        {"фото", {"фото"}, true},
        {"фотки", {"pdf", "фотк"}, true},
    };
    for (const auto& row : table)
        EXPECT_EQ(hasStem(text(row.word), row.stems), row.has) << row.word;
    EXPECT_TRUE(allHaveStems({}, {"фото"}));
    EXPECT_TRUE(allHaveStems({"фотографии", "png"}, {"фото", "png"}));
    EXPECT_FALSE(allHaveStems({"фотографии", "pngs"}, {"фото", "png"}));
}

TEST(WordMatchingTest, StemMatchesEitherWayWhenTheShorterWordHasFourCharacters)
{
    // Unlike hasStem, either side may be the beginning of the other: "файлы" meets "файл", and
    // "фото" meets "фотографии". The shorter one needs four characters, so "mov" misses "movie"
    // while "movi" meets it; equal words match at any length.
    const struct {
        const char* word;
        QSet<QString> set;
        bool matches;
    } table[] = {
        {"mov", {"movie"}, false},
        {"movi", {"movie"}, true},
        {"файлы", {"файл"}, true},
        {"фото", {"фотографии"}, true},
        {"pdf", {"pdfs"}, false},
        {"pdf", {"pdf"}, true},
        {"psd", {}, false},
        // Four user-perceived characters, though the "й" is written in two.
        {"найди\u0306", {"найди\u0306те"}, true},
    };
    for (const auto& row : table)
        EXPECT_EQ(stemMatches(text(row.word), row.set), row.matches) << row.word;
    EXPECT_TRUE(allStemMatch({}, {"anything"}));
    EXPECT_TRUE(allStemMatch({}, {}));
    EXPECT_TRUE(allStemMatch({"файл", "movi"}, {"файлы", "movie"}));
    EXPECT_FALSE(allStemMatch({"файл", "mov"}, {"файлы", "movie"}));
}

TEST(WordMatchingTest, FoldedNamesAndFolderWords)
{
    // Folding ignores case, accents and separators and writes Cyrillic in Latin letters, so
    // "Проект" equals "proekt" but not the English "project". Two empty names do not count as the
    // same.
    const struct {
        const char* first;
        const char* second;
        bool same;
    } table[] = {
        {"Résumé 2024", "resume-2024", true},
        {"Проект", "proekt", true},
        {"Проект", "project", false},
        {"", "", false},
        {"", "x", false},
        {"a_b", "AB", true},
    };
    for (const auto& row : table)
        EXPECT_EQ(sameFoldedName(text(row.first), text(row.second)), row.same) << row.first << " / " << row.second;

    // Known spoken forms are found whatever their case and give the English word; another word
    // comes back unchanged, capitals included.
    EXPECT_EQ(normalizedFolderWord(text("Сорс")), QStringLiteral("source"));
    EXPECT_EQ(normalizedFolderWord(text("АУТ")), QStringLiteral("out"));
    EXPECT_EQ(normalizedFolderWord(text("Plates")), QStringLiteral("Plates"));
}

TEST(WordMatchingTest, LanguageLetters)
{
    // Only lower-case letters peculiar to Czech count: "PŘESUŇ" fails for its capitals, "café" and
    // "úterý" because other languages share their accents. For Cyrillic, U+0400 counts, while
    // U+0500, the first letter of the supplement block, does not.
    const struct {
        const char* text;
        bool czech;
        bool cyrillic;
    } table[] = {
        {"Přesuň", true, false}, {"PŘESUŇ", false, false}, {"café", false, false}, {"", false, false},
        {"úterý", false, false}, {"ďábel", true, false},   {"move ё", false, true}, {"Ѐ", false, true},
        {"Ԁ", false, false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(hasCzechLetters(text(row.text)), row.czech) << row.text;
        EXPECT_EQ(hasCyrillic(text(row.text)), row.cyrillic) << row.text;
    }
}

} // namespace
} // namespace tarnwick::Agent
