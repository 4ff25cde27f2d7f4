/*
 * Runs a table of needle and text pairs through FoldedNeedle, asking of each whether the text
 * holds the needle at all and whether it starts with it, then compares whole strings folded by
 * foldedForMatching. Case and accents have to vanish on both sides, so either spelling finds the
 * other.
 */
#include "platform/text/TextFolding.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(TextFoldingTest, CaseAndDiacriticsAreIgnoredOnBothSides)
{
    const struct {
        QString needle;
        QString text;
        bool found;
        bool prefix;
    } cases[] = {
        {"e", "École", true, true},
        {"E", "écoLE", true, true},
        {"ECOLE", "L'école", true, false},
        {"é", "Cafe", true, false},          // an accent typed is ignored too
        {"cafe", "CAFÉ crème", true, true},
        {"и", "Йога", true, true},           // й is и with a breve
        {"ЙОГ", "йога", true, true},
        {"ёлка", "Елка", true, true},
        {"ss", "Straße", true, false},       // full case folding
        {"x", "École", false, false},
        {"é", "plain", false, false},
        {"ol", "École", true, false},
        {"하", "한국", false, false},        // a syllable is not split into its letters
        {"한", "한국", true, true},
        {"", "anything", true, true},
    };
    // One needle is built per row and asked twice: "ECOLE" is found in "L'école" but is no prefix
    // of it, since the match begins after the "L'".
    for (const auto& step : cases) {
        const FoldedNeedle needle(step.needle);
        EXPECT_EQ(needle.isFoundIn(step.text), step.found)
            << step.needle.toStdString() << " in " << step.text.toStdString();
        EXPECT_EQ(needle.isPrefixOf(step.text), step.prefix)
            << step.needle.toStdString() << " before " << step.text.toStdString();
    }
}

TEST(TextFoldingTest, FoldedTextsCompareEqualAcrossCaseAndAccents)
{
    EXPECT_EQ(foldedForMatching(u"École Noël"), foldedForMatching(u"ecole noel"));
    EXPECT_EQ(foldedForMatching(u"ЁЛКА"), u"елка");
    EXPECT_EQ(foldedForMatching(u"Plain ASCII"), u"plain ascii");
}
