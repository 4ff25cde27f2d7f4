/*
 * Checks the plain text that sums up a brand guide, and the scaling of pictures. The text starts
 * with the brand's name and adds a line for colours of a role, typefaces, type rules and logo,
 * then a list of rules, leaving out whatever the guide doesn't say. Each test starts from a guide
 * with just an id and a name, sets the parts it needs and compares whole lines, so wording, order
 * and omissions are all fixed here.
 */
#include "checks/brand/GuideRulesText.h"

#include "GuideColours.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

BrandGuide acme()
{
    return BrandGuide(u"ID"_s, u"Acme"_s);
}

QList<QString> linesOf(const QString& text)
{
    // Empty parts are kept, so a stray blank line or a trailing line break would show up as an
    // extra entry.
    return text.split(u'\n');
}

BrandGuide::Rule rule(const QString& kind, const QString& text)
{
    return BrandGuide::Rule{u"layout"_s, kind, text};
}

TEST(GuideRulesTextTest, AGuideWithOnlyANameIsOneLine)
{
    EXPECT_EQ(rulesText(acme()), u"Brand: Acme"_s);
    // Empty lists and empty rule records write nothing either.
    BrandGuide empty = acme();
    // A list that is set but empty is a different state from one never set, and both must leave
    // the text unchanged.
    empty.typography = QList<BrandGuide::Typeface>{};
    empty.rules = QList<BrandGuide::Rule>{};
    empty.typeRules = BrandGuide::TypeRules{};
    empty.layout = BrandGuide::LayoutRules{};
    EXPECT_EQ(rulesText(empty), u"Brand: Acme"_s);
}

TEST(GuideRulesTextTest, AFullGuideInOrder)
{
    BrandGuide guide = acme();
    BrandGuide::Color red = test::colour(u"#D0021B"_s, u"Acme Red"_s, u"primary"_s);
    red.minShare = 0.25;
    // The text colour is listed first but written after primary and secondary, so lines follow the
    // roles and not the guide's order. The accent colour gets no line.
    guide.colors = {test::colour(u"#1A1A1A"_s, u"Ink"_s, u"text"_s), red,
                    test::colour(u"#0050A0"_s, u"Sky"_s, u"secondary"_s),
                    test::colour(u"#FFCC00"_s, u"Sun"_s, u"accent"_s)};
    guide.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"headline"_s, 1, std::nullopt},
                                                    {u"Source Serif"_s, u"body"_s, 1, u"long copy"_s}};
    BrandGuide::TypeRules type;
    type.textCase = u"sentence"_s;
    type.allCaps = u"avoid"_s;
    type.italic = u"avoid"_s;
    type.subheadOfHeadline = QList<double>{0.55, 0.7};
    guide.typeRules = type;
    BrandGuide::LayoutRules layout;
    layout.logoName = u"Acme mark"_s;
    // In binary 0.29 × 100 comes out just below 29, so the percentage must be rounded; cutting it
    // off would give 28.
    layout.logoClearSpace = 0.29;
    layout.logoMinPx = 120;
    layout.logoPositions = QList<QString>{u"top-left"_s, u"bottom-right"_s};
    layout.maxLogosPerView = 1;
    layout.edgeGridSquares = 1.5;
    layout.gridColumns = 12;
    guide.layout = layout;
    // Listed with the "do" first, to show that the "dont" is moved ahead of it.
    guide.rules = QList<BrandGuide::Rule>{rule(u"do"_s, u"Use plenty of white space"_s),
                                          rule(u"dont"_s, u"Never stretch the logo"_s)};

    EXPECT_EQ(linesOf(rulesText(guide)),
              (QList<QString>{
                  u"Brand: Acme"_s,
                  u"Primary colours: Acme Red #D0021B (min 25% of the layout)"_s,
                  u"Secondary colours: Sky #0050A0"_s,
                  u"Text colours: Ink #1A1A1A"_s,
                  u"Typefaces: headline Inter; body Source Serif (long copy)"_s,
                  u"Type rules: sentence case; no ALL CAPS; no italics; subheads 55–70% of headline size"_s,
                  u"Logo (Acme mark): clear space 29% of logo width; min 120 px; positions: top-left, bottom-right; "
                  u"one logo per view; 1.5 grid square(s) from the edge (grid 12 columns)"_s,
                  u"Rules:"_s,
                  u"- Never stretch the logo"_s,
                  u"- Use plenty of white space"_s,
              }));
}

TEST(GuideRulesTextTest, TypeRuleParts)
{
    struct Case {
        QString what;
        BrandGuide::TypeRules rules;
        // No value means that the rules add nothing and the text is the brand line alone.
        std::optional<QString> line;
    };
    const auto subheads = [](QList<double> range) {
        BrandGuide::TypeRules rules;
        // One number is no range and is dropped; of three, the first two are used, so 0.6, 0.8,
        // 0.9 reads 60–80%.
        rules.subheadOfHeadline = range;
        return rules;
    };
    // Sets three fields, none of which may produce text: capitals allowed in headlines, italics
    // allowed, and a body size range.
    const auto headlineCaps = [] {
        BrandGuide::TypeRules rules;
        rules.allCaps = u"headlines"_s;
        rules.italic = u"allowed"_s;
        rules.bodyOfSubhead = QList<double>{0.5, 0.6};
        return rules;
    };
    const QList<Case> cases{
        {u"one number"_s, subheads({0.55}), std::nullopt},
        {u"three numbers"_s, subheads({0.6, 0.8, 0.9}), u"Type rules: subheads 60–80% of headline size"_s},
        {u"capitals in headlines only"_s, headlineCaps(), std::nullopt},
    };
    for (const Case& test : cases) {
        BrandGuide guide = acme();
        guide.typeRules = test.rules;
        const QList<QString> lines = linesOf(rulesText(guide));
        // Two lines are the brand and the type rules. Any other count is treated as no line, which
        // also keeps the index valid.
        EXPECT_EQ(lines.size() == 2 ? std::optional(lines[1]) : std::nullopt, test.line) << test.what.toStdString();
    }
}

TEST(GuideRulesTextTest, LogoParts)
{
    BrandGuide guide = acme();
    BrandGuide::LayoutRules layout;
    // A limit of two logos writes nothing, unlike the limit of one in the full guide.
    layout.maxLogosPerView = 2;
    // Squares without columns say nothing on their own.
    layout.edgeGridSquares = 1;
    guide.layout = layout;
    EXPECT_EQ(rulesText(guide), u"Brand: Acme"_s);

    layout.gridColumns = 6;
    layout.logoClearSpace = 0.5;
    // The guide holds its own copy of the layout, so later changes have to be assigned again.
    guide.layout = layout;
    EXPECT_EQ(linesOf(rulesText(guide)).last(),
              u"Logo: clear space 50% of logo width; 1 grid square(s) from the edge (grid 6 columns)"_s);
}

TEST(GuideRulesTextTest, TheFirstEighteenRulesDontsFirst)
{
    QList<BrandGuide::Rule> rules;
    for (int index = 1; index <= 25; ++index) {
        // Rule 25 lies beyond the first eighteen, so it can only appear if the "dont" rules are
        // moved forward before the list is cut.
        const bool dont = index == 4 || index == 11 || index == 25;
        rules.append(rule(dont ? u"dont"_s : u"do"_s, u"Rule %1"_s.arg(index)));
    }
    BrandGuide guide = acme();
    guide.rules = rules;
    const QList<QString> lines = linesOf(rulesText(guide));
    // The brand line and the heading, then 3 "dont" and 15 "do" rules.
    ASSERT_EQ(lines.size(), 2 + 18);
    EXPECT_EQ(lines[1], u"Rules:"_s);
    EXPECT_EQ(lines.mid(2, 4), (QList<QString>{u"- Rule 4"_s, u"- Rule 11"_s, u"- Rule 25"_s, u"- Rule 1"_s}));
    // The 15 others in guide order: 1 to 17 without 4 and 11.
    EXPECT_EQ(lines.last(), u"- Rule 17"_s);
}

TEST(GuideRulesTextTest, PicturesScaleToTruncatedSides)
{
    QImage picture(3000, 2000, QImage::Format_RGB32);
    picture.fill(QColor(u"#D0021B"_s));
    // 2000 × 1024 / 3000 is 682.67, and the fraction is cut off, not rounded up to 683.
    const QImage small = scaled(picture, 1024.0 / 3000);
    EXPECT_EQ(small.size(), QSize(1024, 682));
    EXPECT_EQ(small.pixelColor(500, 300), QColor(u"#D0021B"_s));

    // A sliver keeps a pixel of each side.
    EXPECT_EQ(scaled(QImage(4000, 2, QImage::Format_RGB32), 0.1).size(), QSize(400, 1));
    EXPECT_TRUE(scaled(QImage(), 0.5).isNull());
}

} // namespace
} // namespace tarnwick::BrandCheck
