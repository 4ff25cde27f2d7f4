/*
 * Checks how the colours painted in a document are judged against a brand guide. painted() takes
 * process, RGB and spot colours in that order, each with how often it is used, and
 * vectorVerdicts() sorts them into guide colours used, remarks on colours that are off, and
 * colours belonging to the logo. The fixture supplies a guide whose single colour is a red, and
 * the tests vary its CMYK values, Pantone name and tolerances.
 */
#include "checks/brand/VectorVerdicts.h"
#include "ColourPdfs.h"
#include "GuideColours.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {

// The remarks are parted by a bar because they can contain commas themselves, as in "(ΔE 17, guide
// has no CMYK values)".
void PrintTo(const VectorVerdicts& verdicts, std::ostream* out)
{
    *out << "used {" << verdicts.used.join(u", "_s).toStdString() << "} off {"
         << verdicts.off.join(u" | "_s).toStdString() << "} logo {" << verdicts.logo.join(u", "_s).toStdString()
         << "}";
}

namespace {

using test::colour;
using test::painted;

class VectorColourVerdictsTest : public testing::Test {
protected:
    VectorColourVerdictsTest()
    {
        // The first tolerance is a colour difference (ΔE), the second is in percentage points of
        // ink. Some tests set the first anew to move the limits by eye.
        guide.colorTolerance = 6;
        guide.cmykTolerance = 5;
    }

    // The guide's red (#FF0033, the naive hex of C0 M100 Y80 K0), with its
    // CMYK values when asked.
    void redIsPrinted(bool withCmyk)
    {
        BrandGuide::Color red = colour(u"#FF0033"_s, u"Acme Red"_s);
        if (withCmyk)
            red.cmyk = QList<qint64>{0, 100, 80, 0};
        // Replaces the whole list, so colours a test adds must come after this call.
        guide.colors = {red};
    }

    BrandGuide guide{u"G"_s, u"Acme"_s};
};

TEST_F(VectorColourVerdictsTest, NoColourUseGivesNoVerdicts)
{
    redIsPrinted(true);
    // The guide has a colour here, so the empty result comes from the document alone.
    EXPECT_EQ(vectorVerdicts(DocumentColor(), guide), VectorVerdicts());
}

TEST_F(VectorColourVerdictsTest, WithoutCmykValuesInTheGuideProcessColoursAreJudgedByEyeGenerously)
{
    // With a tolerance of 6 the limits are 15 and 36. The first colour passes as the red, the
    // second is reported with its distance rounded to 17, and the third is too far off to be
    // compared with any guide colour.
    redIsPrinted(false);
    // ΔE to the red: 7.9 (within 2.5 × 6), 16.7 (within 6 × 6), 41.7.
    EXPECT_EQ(vectorVerdicts(painted({{u"0/80/80/0"_s, 3}, {u"0/70/80/0"_s, 2}, {u"0/50/80/0"_s, 1}}), guide),
              (VectorVerdicts{{u"#FF0033"_s},
                              {u"C0 M70 Y80 K0 ≈ #FF4D33 is off #FF0033 (ΔE 17, guide has no CMYK values)"_s,
                               u"C0 M50 Y80 K0 is not a brand colour"_s},
                              {}}));
}

TEST_F(VectorColourVerdictsTest, TheCmykToleranceDecidesUsedInsteadOfOrTheJudgementByEye)
{
    redIsPrinted(true);
    // Brings the limits by eye down to 5 and 12, so that 8.7 falls between them and is reported as
    // off.
    guide.colorTolerance = 2;
    // Five points of magenta away still counts as used, since the tolerance is inclusive. At 20
    // points the remark names the guide's own ink values; at 21 the judgement passes to the eye.
    // Empty verdicts mean the colour is not judged at all.
    const struct {
        QString key;
        VectorVerdicts verdicts;
    } table[] = {
        {u"0/95/80/0"_s, {{u"#FF0033"_s}, {}, {}}},
        {u"0/80/80/0"_s, {{}, {u"C0 M80 Y80 K0 instead of C0 M100 Y80 K0 for Acme Red (Δ20 pts)"_s}, {}}},
        // 21 points away, 8.7 ΔE: off by eye.
        {u"0/79/80/0"_s, {{}, {u"C0 M79 Y80 K0 ≈ #FF3633 is off #FF0033 (ΔE 9)"_s}, {}}},
        {u"0/0/100/0"_s, {{}, {u"C0 M0 Y100 K0 is not a brand colour"_s}, {}}},
        {u"0/100/80"_s, {}},     // no CMYK value
        {u"0/0/0/100"_s, {}},    // black text
        {u"20/22/25/70"_s, {}},  // a grey of inks
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_EQ(vectorVerdicts(painted({{row.key, 1}}), guide), row.verdicts);
    }
}

TEST_F(VectorColourVerdictsTest, AColourNearAGuideColourIsNoLogoColourButOneFarFromAllIs)
{
    redIsPrinted(true);
    // The first mark colour is only 4 points of magenta from the red, so it counts as the red
    // being used and not as a logo colour. 100/62/0/0 lies 2 points from the second mark and far
    // from the red; it is listed with its own values, not those of the mark.
    guide.markColors = {u"cmyk:0/96/80/0"_s, u"cmyk:100/60/0/0"_s};
    EXPECT_EQ(vectorVerdicts(painted({{u"0/96/80/0"_s, 5}, {u"100/62/0/0"_s, 4}, {u"100/60/0/0"_s, 1}}), guide),
              (VectorVerdicts{{u"#FF0033"_s}, {}, {u"C100 M62 Y0 K0"_s, u"C100 M60 Y0 K0"_s}}))
        << "the most used first";
}

TEST_F(VectorColourVerdictsTest, RgbColoursAreUsedLogoInsteadOfOrNotBrandAndGreysAreNotJudged)
{
    redIsPrinted(false);
    // Puts a grey in the guide to show that greys are passed over even then: #7F8080 is one step
    // away from it and still does not appear as used.
    guide.colors.append(colour(u"#808080"_s, u"Grey"_s));
    guide.markColors = {u"rgb:#0057B8"_s};
    // #FF3333 is the same 7.9 from the red that passes for a process colour without guide CMYK.
    // For RGB the plain tolerance of 6 holds, so here it is reported.
    EXPECT_EQ(vectorVerdicts(painted({}, {{u"#FF0D33"_s, 9},
                                          {u"#FF0033"_s, 8},
                                          {u"#0058B8"_s, 7},
                                          {u"#FF3333"_s, 6},
                                          {u"#FF0099"_s, 5},
                                          {u"#7F8080"_s, 4},
                                          {u"#FFFFFF"_s, 3}}),
                             guide),
              (VectorVerdicts{{u"#FF0033"_s},
                              {u"#FF3333 instead of #FF0033 (ΔE 7.9)"_s, u"#FF0099 is not a brand colour"_s},
                              {u"#0058B8"_s}}));
    EXPECT_EQ(vectorVerdicts(painted({}, {{u"#0058B8"_s, 1}}), BrandGuide(u"E"_s, u"Empty"_s)), VectorVerdicts())
        << "with no guide colour there is nothing to be off";
}

TEST_F(VectorColourVerdictsTest, SpotColoursMatchByPantoneNameOrMarkElseOnlyPantonesAreNoted)
{
    redIsPrinted(false);
    guide.colors[0].pantone = u"PANTONE 186 C"_s;
    // The mark is stored percent-encoded and must still match the plain "Gold Foil" painted below.
    // Spot names that match nothing are noted only if they are Pantones, so Varnish and Die Line
    // leave no trace.
    guide.markColors = {u"spot:Gold%20Foil"_s};
    EXPECT_EQ(vectorVerdicts(painted({}, {},
                                     {{u"PANTONE%20186%20C"_s, 4},
                                      {u"Gold Foil"_s, 3},
                                      {u"pantone 871 u"_s, 2},
                                      {u"Varnish"_s, 1},
                                      {u"Die Line"_s, 1}}),
                             guide),
              (VectorVerdicts{{u"#FF0033"_s}, {u"pantone 871 u is not in the guide"_s}, {u"Gold Foil"_s}}));
    // A space may come plain or written as #20; both must lead to the same guide colour.
    for (const QString& name : {u"PANTONE 186 C"_s, u"PANTONE#20186#20C"_s})
        EXPECT_EQ(vectorVerdicts(painted({}, {}, {{name, 1}}), guide).used, QStringList{u"#FF0033"_s}) << name.toStdString();

    // Without any Pantone in the guide the remark says so, and it shows the name decoded.
    guide.colors[0].pantone.reset();
    EXPECT_EQ(vectorVerdicts(painted({}, {}, {{u"PANTONE%20186%20C"_s, 1}}), guide).off,
              QStringList{u"PANTONE 186 C is not in the guide (guide lists no Pantone)"_s});
}

TEST_F(VectorColourVerdictsTest, AGuideColourMatchedByAllThreeKindsIsUsedOnce)
{
    redIsPrinted(true);
    guide.colors[0].pantone = u"PANTONE 186 C"_s;
    // The red is reached four times: by exact inks, by inks 2 points away, by its hex and by its
    // Pantone name. It must be listed once, under its hex.
    EXPECT_EQ(vectorVerdicts(painted({{u"0/100/80/0"_s, 2}, {u"0/98/80/0"_s, 1}}, {{u"#FF0033"_s, 1}},
                                     {{u"PANTONE 186 C"_s, 1}}),
                             guide)
                  .used,
              QStringList{u"#FF0033"_s});
}

} // namespace
} // namespace tarnwick::BrandCheck
