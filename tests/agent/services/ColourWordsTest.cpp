/*
 * These tests check how colour words are found in English, Russian and Czech text and matched
 * against measured swatches. Text is cut into letter words, from which colorNames takes canonical
 * names and isColorPhrase judges the whole phrase. The canonical names are the ones
 * swatchesContain looks up among a picture's swatches.
 */
#include "agent/services/ColourWords.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(ColourWordsTest, LetterWordsAreRunsOfLettersOnly)
{
    // Digits, punctuation and the underscore end a word, so "Red2blue" gives two. The bold letters
    // take two QChars each, so a test of single QChars would lose them.
    EXPECT_EQ(letterWords(QStringLiteral("Red2blue, šedá-𝐀𝐁 _x")), QStringList({"Red", "blue", "šedá", "𝐀𝐁", "x"}));
    EXPECT_EQ(letterWords(QStringLiteral(" 12 -- ")), QStringList());
}

TEST(ColourWordsTest, ColourWordsOfThreeLanguagesBecomeCanonicalNames)
{
    const struct {
        const char* text;
        QStringList names;
    } table[] = {
        {"Красная и синяя папки", {"red", "blue"}},
        {"blue, red and blue", {"blue", "red"}},
        {"серебристый", {"silver"}},
        {"серый", {"gray"}},
        {"grey and gray", {"gray"}},
        {"cyan", {"teal"}},
        {"violet", {"purple"}},
        {"ЖЁЛТЫЕ и желтый", {"yellow"}},
        {"modré obrázky a červená auta", {"blue", "red"}},
        {"stříbrné", {"silver"}},
        // Mentions are ordered by where they stand, whatever the language.
        {"white, черные, zelená", {"white", "black", "green"}},
        // A stem without an ending, or a word that only begins with a stem.
        {"красн", {}},
        {"modr", {}},
        {"белок", {}},
        {"reddish bluebird", {}},
        {"", {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(colorNames(QString::fromUtf8(row.text)), row.names) << row.text;
}

TEST(ColourWordsTest, AColourPhraseNamesColoursAndNothingElse)
{
    // A phrase needs at least one colour. Picture words and joining words may stand beside it, but
    // "cars" spoils "red cars".
    const struct {
        const char* text;
        bool colourPhrase;
    } table[] = {
        {"red photos with white", true},
        {"красные фото", true},
        {"modré obrázky", true},
        {"Shades of grey", true},
        {"red cars", false},
        {"photos", false},
        {"with the", false},
        {"", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(isColorPhrase(QString::fromUtf8(row.text)), row.colourPhrase) << row.text;
}

TEST(ColourWordsTest, AColourIsPresentFromEightPercent)
{
    // Silver counts towards gray, 0.05 + 0.04 = 0.09, but gray does not count towards silver,
    // which stays at 0.04.
    const QList<VisualAsset::Swatch> greys{{"#808080", 0.05, "gray"}, {"#C8C8C8", 0.04, "silver"}};
    EXPECT_TRUE(swatchesContain("gray", greys));
    EXPECT_FALSE(swatchesContain("silver", greys));
    // Swatches of one name are summed: 0.05 + 0.03 reaches 0.08, while the first two alone leave
    // red at 0.05.
    const QList<VisualAsset::Swatch> reds{{"#FF0000", 0.05, "red"}, {"#0000FF", 0.9, "blue"}, {"#F00000", 0.03, "red"}};
    EXPECT_TRUE(swatchesContain("red", reds));
    EXPECT_FALSE(swatchesContain("red", reds.first(2)));
    EXPECT_FALSE(swatchesContain("green", reds));
    EXPECT_FALSE(swatchesContain("blue", {}));
}

} // namespace
} // namespace tarnwick::Agent
