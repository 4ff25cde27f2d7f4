/*
 * Feeds short page texts to the swatch reader and compares the whole result with swatches built by
 * hand. The table gives each text to swatches() as page 3 of "book", while swatch() fills in what
 * such a page implies. The other tests go one level down: slash values and bare hex lines through
 * extraSpecs(), then the label and line helpers, fed with the values that BrandImport::specs()
 * finds in the same text.
 */
#include "checks/brand/PrintedSwatches.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {

// How a failing case shows a swatch.
void PrintTo(const Swatch& s, std::ostream* out)
{
    *out << "{" << s.name.toStdString() << ", " << s.color.hex.toStdString() << ", main " << s.main << "}";
}

} // namespace tarnwick::BrandAnalyzer

namespace tarnwick {
namespace {

using BrandAnalyzer::Swatch;
using BrandImport::Spec;

// A swatch of page 3 of "book".
Swatch swatch(const QString& name, const QString& hex, std::optional<QList<qint64>> cmyk = std::nullopt,
              std::optional<QString> pantone = std::nullopt, bool main = false)
{
    // The name goes into both the swatch and its colour, so a case that passes {} as name expects
    // both to be empty. The page string has to agree with the page given to swatches() below,
    // "book" and 3, or no case would match.
    Swatch made;
    made.name = name;
    made.color.hex = hex;
    made.color.name = name;
    made.color.cmyk = std::move(cmyk);
    made.color.pantone = std::move(pantone);
    made.page = u"book p3"_s;
    made.main = main;
    return made;
}

struct SwatchCase {
    const char* what;
    QString text;
    QList<Swatch> expected;
};

TEST(PrintedSwatchesTest, SwatchesOfAPage)
{
    // Where a swatch has CMYK but no hex, the expected hex is the plain conversion of these
    // values: red 255 × 0 × 0.6 = 0, green 255 × 0.4 × 0.6 = 61 (3D), blue 255 × 1 × 0.6 = 153
    // (99), so #003D99.
    const QList<qint64> ocean{100, 60, 0, 40};
    // One past the longest label: at 41 characters the label is passed over and the line above,
    // "Primary", names the swatch. The 50-character line stands alone above its value, so that
    // swatch stays without a name.
    const QString longLabel = u"Exceptionallylongcolournameforthisswatchx"_s;  // 41
    const QString longerLine = longLabel + u"xxxxxxxxx"_s;                     // 50
    // Distance runs from start to start. "#0A3D62" begins at 5 and ends at 12, so 153 spaces put
    // "CMYK" at 165, which is 160 away and joins the same swatch; one more space splits them, and
    // the second swatch has no name. Bare hex lines need a word such as CMYK on the page, and even
    // then "123456", digits only, is not taken. Pantone alone makes no swatch, as it gives neither
    // a hex nor CMYK.
    const SwatchCase cases[] = {
        {"one line", u"Ocean Blue #0A3D62 C100 M60 Y0 K40 Pantone 2955 C"_s,
         {swatch(u"Ocean Blue"_s, u"#0A3D62"_s, ocean, u"PANTONE 2955 C"_s)}},
        {"label from the line above, the slash value repeating the CMYK",
         u"Ocean Blue\nHEX #0A3D62\nCMYK 100/60/0/40"_s, {swatch(u"Ocean Blue"_s, u"#0A3D62"_s, ocean)}},
        {"two hex on one line", u"Red #E30613 Blue #0057B8"_s,
         {swatch(u"Red"_s, u"#E30613"_s), swatch(u"Blue"_s, u"#0057B8"_s)}},
        {"160 units apart", u"Blue #0A3D62"_s + QString(153, u' ') + u"CMYK 100 60 0 40"_s,
         {swatch(u"Blue"_s, u"#0A3D62"_s, ocean)}},
        {"161 units apart", u"Blue #0A3D62"_s + QString(154, u' ') + u"CMYK 100 60 0 40"_s,
         {swatch(u"Blue"_s, u"#0A3D62"_s), swatch({}, u"#003D99"_s, ocean)}},
        {"main one line above", u"Main colour\nOcean Blue\n#0A3D62"_s,
         {swatch(u"Ocean Blue"_s, u"#0A3D62"_s, std::nullopt, std::nullopt, true)}},
        {"main two lines above", u"Main colour\nOur palette\nOcean Blue\n#0A3D62"_s,
         {swatch(u"Ocean Blue"_s, u"#0A3D62"_s)}},
        {"Russian main", u"Основной цвет\n– Ocean –\n#0A3D62"_s,
         {swatch(u"Ocean"_s, u"#0A3D62"_s, std::nullopt, std::nullopt, true)}},
        {"Pantone only", u"Ocean Blue Pantone 2955 C"_s, {}},
        {"CMYK only", u"Ocean Blue C100 M60 Y0 K40"_s, {swatch(u"Ocean Blue"_s, u"#003D99"_s, ocean)}},
        {"bare hex lines on a CMYK page", u"Colours in CMYK\nOcean\n123456\nSun\n12ab34"_s,
         {swatch(u"Sun"_s, u"#12AB34"_s)}},
        {"bare hex lines without a trigger", u"Colours\nOcean\n123456\nSun\n12ab34"_s, {}},
        {"slash chains that are no colours", u"Colours (RGB)\nA 300/20/10\nB 0/100/100/120\nC 12/05/2024"_s, {}},
        {"an RGB slash value", u"Colours (RGB)\nSky\n0/87/184"_s, {swatch(u"Sky"_s, u"#0057B8"_s)}},
        {"a 41-character label", u"Primary\n"_s + longLabel + u" #0A3D62"_s, {swatch(u"Primary"_s, u"#0A3D62"_s)}},
        {"a 50-character label line", longerLine + u"\n#0A3D62"_s, {swatch({}, u"#0A3D62"_s)}},
        {"a label line of digits only", u"2026\n#0A3D62"_s, {swatch({}, u"#0A3D62"_s)}},
        {"prose", u"The blue #0A3D62 should be used for every headline across printed and digital work."_s, {}},
    };
    for (const SwatchCase& c : cases)
        EXPECT_EQ(BrandAnalyzer::swatches({u"book"_s, 3, c.text}), c.expected) << c.what;
}

TEST(PrintedSwatchesTest, ExtraValuesWithSlashesAndBareHexLines)
{
    // Line starts are 0, 7, 15, 24, 33, 40 and 48, which gives the locations below. The
    // digits-only line, the chain with a decimal and the chain of five parts are skipped.
    const QString text = u"ABCDEF\n1/2/3/4\n10/20/30\n 123456 \n0a3d62\n1.5/2/3\n4/5/6/7/8"_s;
    const QList<Spec> extra = BrandAnalyzer::extraSpecs(text);
    // Slash values come first and bare hex lines after them, so the list is not in order of
    // location: 7, 15, 0, 33. Four parts read as CMYK and three as RGB, where 10/20/30 becomes 0A
    // 14 1E. Hex digits come out in upper case.
    const QList<Spec> expected{
        {Spec::Kind::cmyk, 7, std::nullopt, QList<qint64>{1, 2, 3, 4}, std::nullopt},
        {Spec::Kind::srgb, 15, u"#0A141E"_s, std::nullopt, std::nullopt},
        {Spec::Kind::srgb, 0, u"#ABCDEF"_s, std::nullopt, std::nullopt},
        {Spec::Kind::srgb, 33, u"#0A3D62"_s, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(extra, expected);
}

TEST(PrintedSwatchesTest, WordsBeforeAValueLabelsAndLines)
{
    // The same hex stands here three times on purpose: repeats stay separate values, each judged
    // by the words on its own line.
    const QString text = u"Blue #0A3D62\nCMYK 100 #0A3D62\n#0A3D62"_s;
    const QList<Spec> values = BrandImport::specs(text);
    ASSERT_EQ(values.size(), 3);
    EXPECT_TRUE(BrandAnalyzer::hasWordsBefore(values[0], text));
    EXPECT_FALSE(BrandAnalyzer::hasWordsBefore(values[1], text)) << "only a colour word and a number";
    EXPECT_FALSE(BrandAnalyzer::hasWordsBefore(values[2], text)) << "at the start of its line";

    // The label must be found past the other notations of the same colour, since 255/199/44 is FF
    // C7 2C. The opening bracket and the colon are not part of it.
    const QString labelled = u"(Sun: Pantone 123 C, RGB 255/199/44) #FFC72C"_s;
    const QList<Spec> sun = BrandImport::specs(labelled);
    ASSERT_FALSE(sun.isEmpty());
    EXPECT_EQ(BrandAnalyzer::labelBefore({sun.back()}, std::nullopt, labelled), u"Sun"_s);
    // With the second argument only two units before the value, "Sun" lies out of reach and there
    // is no label.
    EXPECT_FALSE(BrandAnalyzer::labelBefore({sun.back()}, sun.back().location - 2, labelled));
    EXPECT_EQ(BrandAnalyzer::labelBefore({sun.front()}, std::nullopt, labelled), u"Sun"_s);
    const QString single = u"X #0A3D62"_s;
    EXPECT_FALSE(BrandAnalyzer::labelBefore(BrandImport::specs(single), std::nullopt, single)) << "one character";

    // Joined by a line break, "ab" covers positions 0 to 2 with its break and "cd" starts at 3. A
    // position past the end gives the last line, and an empty list gives 0, so a caller must check
    // for an empty list before using the index.
    const QStringList lines{u"ab"_s, u"cd"_s};
    EXPECT_EQ(BrandAnalyzer::lineIndex(0, lines), 0);
    EXPECT_EQ(BrandAnalyzer::lineIndex(2, lines), 0);
    EXPECT_EQ(BrandAnalyzer::lineIndex(3, lines), 1);
    EXPECT_EQ(BrandAnalyzer::lineIndex(99, lines), 1);
    EXPECT_EQ(BrandAnalyzer::lineIndex(5, {}), 0);
}

} // namespace
} // namespace tarnwick
