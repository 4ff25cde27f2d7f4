/*
 * Checks the answers a brand guide gives from its own data: colours by role, by nearness in Lab or
 * CMYK and by Pantone name, and typefaces by role. The fixture's guide starts with only an id and
 * a name for each test, and the tests fill its lists and often replace them midway to reach
 * another case. The rest covers static helpers that need no guide, for CMYK text, font family
 * names and the lightness of a logo, along with a colour's spec line.
 */
#include "checks/brand/BrandGuide.h"
#include "GuideColours.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::colour;

// Takes a list of any length on purpose: some tests need colours with three values, which do not
// make a full CMYK colour.
BrandGuide::Color printed(const QString& hex, const QString& name, const QList<qint64>& cmyk)
{
    BrandGuide::Color color = colour(hex, name);
    color.cmyk = cmyk;
    return color;
}

QStringList namesOf(const QList<BrandGuide::Color>& colors)
{
    QStringList names;
    for (const BrandGuide::Color& color : colors)
        names.append(color.name);
    return names;
}

class GuideLookupTest : public testing::Test {
protected:
    BrandGuide guide{u"G"_s, u"Acme"_s};
};

TEST_F(GuideLookupTest, ColoursByRoleMatchTheRoleExactly)
{
    // Yellow's role ends in a space and must not match, so roles are compared untrimmed as well as
    // case-sensitively.
    guide.colors = {colour(u"#FF0000"_s, u"Red"_s, u"primary"_s), colour(u"#000000"_s, u"Black"_s, u"text"_s),
                    colour(u"#00FF00"_s, u"Green"_s), colour(u"#0000FF"_s, u"Blue"_s, u"primary"_s),
                    colour(u"#FFFF00"_s, u"Yellow"_s, u"primary "_s)};
    EXPECT_EQ(namesOf(guide.colorsWithRole(u"primary"_s)), (QStringList{u"Red"_s, u"Blue"_s}));
    EXPECT_TRUE(guide.colorsWithRole(u"Primary"_s).isEmpty());
    EXPECT_EQ(namesOf(guide.colorsWithRole(u"text"_s)), QStringList{u"Black"_s});
    EXPECT_TRUE(guide.colorsWithRole(QString()).isEmpty()) << "colours without a role never match";
}

TEST_F(GuideLookupTest, TypefacesOfARoleComeByPriorityInTheirGuideOrder)
{
    EXPECT_TRUE(guide.typefaces(u"body"_s).isEmpty());
    // First and Second share priority 2 and must keep their guide order behind Main, so the sort
    // has to be stable.
    guide.typography = QList<BrandGuide::Typeface>{{u"First"_s, u"body"_s, 2, std::nullopt},
                                                    {u"Head"_s, u"headline"_s, 1, std::nullopt},
                                                    {u"Main"_s, u"body"_s, 1, std::nullopt},
                                                    {u"Second"_s, u"body"_s, 2, std::nullopt}};
    QStringList families;
    for (const BrandGuide::Typeface& face : guide.typefaces(u"body"_s))
        families.append(face.family);
    EXPECT_EQ(families, (QStringList{u"Main"_s, u"First"_s, u"Second"_s}));
}

TEST_F(GuideLookupTest, TheNearestColourByLabDistance)
{
    // The unreadable colour stands first to show that it is skipped and does not end the search.
    // The two reds are the same colour and tie.
    guide.colors = {colour(u"bad"_s, u"Unreadable"_s), colour(u"#0000FF"_s, u"Blue"_s),
                    colour(u"#FF0000"_s, u"Red"_s), colour(u"#ff0000"_s, u"Red again"_s)};
    const auto nearest = guide.nearestColor(u"#FE0000"_s);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->first.name, u"Red"_s) << "the earlier of equal distances";
    EXPECT_NEAR(nearest->second, 0.37, 0.005);
    EXPECT_FALSE(guide.nearestColor(u"#FE00"_s)) << "a measured colour without Lab";

    guide.colors = {colour(u"#GG0000"_s, u"Unreadable"_s)};
    EXPECT_FALSE(guide.nearestColor(u"#FF0000"_s));
    guide.colors.clear();
    EXPECT_FALSE(guide.nearestColor(u"#FF0000"_s));
}

TEST_F(GuideLookupTest, TheNearestColourByCmyk)
{
    EXPECT_FALSE(guide.nearestColor(QList<qint64>{0, 0, 0, 0}));
    // The first colour has no CMYK values and so cannot be chosen, and the twin ties with Navy to
    // show that the earlier one wins.
    guide.colors = {colour(u"#FF0000"_s, u"Screen only"_s), printed(u"#1A2B3C"_s, u"Navy"_s, {98, 72, 0, 13}),
                    printed(u"#1A2B3D"_s, u"Navy twin"_s, {98, 72, 0, 13}),
                    printed(u"#000000"_s, u"Black"_s, {0, 0, 0, 100})};
    // The distance is the largest difference of a single ink: against Navy they are 2, 2, 0 and 3,
    // which gives 3 and not their sum of 7.
    auto nearest = guide.nearestColor(QList<qint64>{100, 70, 0, 10});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->first.name, u"Navy"_s);
    EXPECT_EQ(nearest->second, 3);

    nearest = guide.nearestColor(QList<qint64>{0, 70, 0});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->first.name, u"Navy"_s) << "the first colour with CMYK values";
    // Three measured values cannot be compared, so this large fixed distance is given with the
    // colour instead of no result.
    EXPECT_EQ(nearest->second, 999);

    // Short has three values and loses to Black. Only the first four measured values count: 100
    // against 95 gives 5, and the extra 7 is ignored.
    guide.colors = {printed(u"#000000"_s, u"Short"_s, {0, 0, 100}), printed(u"#000000"_s, u"Black"_s, {0, 0, 0, 95})};
    nearest = guide.nearestColor(QList<qint64>{0, 0, 0, 100, 7});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->first.name, u"Black"_s);
    EXPECT_EQ(nearest->second, 5);
}

TEST_F(GuideLookupTest, TheColourOfAPantoneName)
{
    BrandGuide::Color red = colour(u"#DA291C"_s, u"Red"_s);
    red.pantone = u"PANTONE® 485 C"_s;
    BrandGuide::Color navy = colour(u"#1A2B3C"_s, u"Navy"_s);
    navy.pantone = u"Pantone 2767 C"_s;
    guide.colors = {colour(u"#000000"_s, u"Black"_s), red, navy};
    // PDF names write a space as #20, so the escapes, the word Pantone, the ® sign, spaces and
    // case must all drop out before names are compared.
    EXPECT_EQ(guide.color(u"PANTONE#20485#20C"_s)->name, u"Red"_s);
    EXPECT_EQ(guide.color(u"2767c"_s)->name, u"Navy"_s);
    // The suffix is part of the name: 485 C does not answer for 485 U.
    EXPECT_FALSE(guide.color(u"485 U"_s));
    EXPECT_FALSE(guide.color(u"Pantone ®"_s)) << "an empty key is no name";
}

TEST_F(GuideLookupTest, CmykTextsAndSpecLines)
{
    EXPECT_EQ(BrandGuide::cmykText({100, 70, 0, 10}), u"C100 M70 Y0 K10"_s);
    // A fifth value is left out, while fewer than four give an empty text.
    EXPECT_EQ(BrandGuide::cmykText({100, 70, 0, 10, 5}), u"C100 M70 Y0 K10"_s);
    EXPECT_EQ(BrandGuide::cmykText({100, 70, 0}), QString());

    BrandGuide::Color black = printed(u"#000000"_s, u"Black"_s, {0, 0, 0, 100});
    black.pantone = u"Black 6 C"_s;
    EXPECT_EQ(black.specLine(), u"Black 6 C · C0 M0 Y0 K100 · #000000"_s);
    EXPECT_EQ(colour(u"#FF0000"_s, u"Red"_s).specLine(), u"#FF0000"_s);
    // With three values the CMYK part and its separator disappear, and only the hex value remains.
    EXPECT_EQ(printed(u"#FF0000"_s, u"Red"_s, {0, 100, 100}).specLine(), u"#FF0000"_s);
    EXPECT_EQ(printed(u"#FF0000"_s, u"Red"_s, {0, 100, 100, 0}).specLine(), u"C0 M100 Y100 K0 · #FF0000"_s);
}

// Style words are cut from the end, whether separate or joined on with a capital, but something
// must remain: "Bold Italic" keeps "Bold". "Pro" goes as well, and runs of spaces shrink to one.
TEST_F(GuideLookupTest, FamilyNamesOfFontNames)
{
    const struct {
        const char* font;
        const char* family;
    } cases[] = {
        {"HelveticaNeueBold", "HelveticaNeue"},
        {"Helveticabold", "Helveticabold"},  // the b is lower case
        {"Bold", "Bold"},                    // no longer than the style word
        {"Source Sans Pro Bold Italic", "Source Sans"},
        {"Bold Italic", "Bold"},
        {"Open  Sans   Regular", "Open Sans"},
        {"InterSemiBold", "Inter"},          // the compound goes whole
        {"MontserratExtraBold", "Montserrat"},
        {"Roboto", "Roboto"},
        {"  ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrandGuide::familyName(QString::fromUtf8(c.font)), QString::fromUtf8(c.family)) << c.font;
}

QImage drawn(QSize size, const QColor& background, const std::optional<QColor>& mark)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(background);
    if (mark) {
        QPainter painter(&picture);
        // The mark starts a quarter of the way in and is half as long each way, so it covers a
        // quarter of the picture.
        painter.fillRect(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2), *mark);
    }
    return picture;
}

TEST_F(GuideLookupTest, OnlyAMostlyLightLogoIsLight)
{
    // Transparent pixels must not be counted, or a white mark on a quarter of the area could not
    // make the logo mostly light.
    EXPECT_TRUE(BrandGuide::isLightLogo(drawn({200, 80}, Qt::transparent, QColor(Qt::white))));
    EXPECT_FALSE(BrandGuide::isLightLogo(drawn({200, 80}, Qt::transparent, QColor(Qt::black))));
    // With no visible pixel there is nothing to judge, and the answer is false.
    EXPECT_FALSE(BrandGuide::isLightLogo(drawn({200, 80}, Qt::transparent, std::nullopt)));
    EXPECT_FALSE(BrandGuide::isLightLogo(drawn({200, 80}, Qt::black, QColor(Qt::white))))
        << "a white mark on an opaque black plate is mostly dark";
    EXPECT_TRUE(BrandGuide::isLightLogo(drawn({40, 40}, QColor(230, 230, 230), std::nullopt)));
    // The limit for light lies somewhere between the greys 170 and 230.
    EXPECT_FALSE(BrandGuide::isLightLogo(drawn({40, 40}, QColor(170, 170, 170), std::nullopt)));
    EXPECT_FALSE(BrandGuide::isLightLogo(QImage()));
    // A sliver is drawn within bounded rows, and still counts.
    EXPECT_TRUE(BrandGuide::isLightLogo(drawn({1, 30000}, Qt::white, std::nullopt)));
}

} // namespace
} // namespace tarnwick
