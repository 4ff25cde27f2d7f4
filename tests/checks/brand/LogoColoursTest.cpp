/*
 * Checks how the colours that recur over a book's pages become entries such as "cmyk:0/100/80/0",
 * and how those entries become logo colours again. The first tests give markColors small PDFs
 * written to the temporary folder, or recurringMarkColors ready-made page colours, and compare the
 * entries. The later ones pass entries to markLogoColor, logoColors and matchingLogoColor, the
 * last two through the fixture's guide. The entry's text is the link between both halves, so its
 * prefix, separators and escapes are compared exactly.
 */
#include "checks/brand/LogoColours.h"
#include "ColourPdfs.h"
#include "GuideColours.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::colourPdf;
using test::spotResources;
using test::painted;

// `pages` pages that all set black text; the red of the mark on the first
// `marked` of them.
QList<QByteArray> bookPages(int pages, int marked)
{
    // On a marked page the red replaces the black before the rectangle is filled. PDF writes inks
    // from 0 to 1, so "0 1 0.8 0 k" is the 0/100/80/0 of the expected entries.
    QList<QByteArray> contents;
    for (int page = 0; page < pages; ++page)
        contents.append(page < marked ? "0 0 0 1 k 0 1 0.8 0 k 0 0 50 50 re f" : "0 0 0 1 k 0 0 50 50 re f");
    return contents;
}

class LogoColoursTest : public test::TempFolderTest {
protected:
    QUrl book(const QString& name, const QByteArray& pdf) { return fileURL(temp.file(name, pdf)); }

    // GoogleTest builds a new fixture for each test, so tolerances and entries set here by one
    // test do not reach the next.
    BrandGuide guide{u"G"_s, u"Acme"_s};
};

TEST_F(LogoColoursTest, AColourIsTheMarksWhenItRecursOnHalfTheBooksPagesAndOnThreeAtLeast)
{
    // Each bound is met without the other: 2 of 2 is over half but under three pages, 3 of 8 is
    // three pages but under half. 3 of 6 meets both exactly, so both bounds are inclusive.
    const struct {
        int pages, marked;
        QStringList entries;
    } table[] = {
        {2, 2, {}},  // too few pages to tell a mark from anything else
        {3, 3, {u"cmyk:0/100/80/0"_s}},
        {3, 2, {}},
        {6, 3, {u"cmyk:0/100/80/0"_s}},
        {8, 3, {}},  // half of 8 is 4
        {40, 20, {u"cmyk:0/100/80/0"_s}},
        {40, 19, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.marked << " of " << row.pages);
        EXPECT_EQ(BrandCheck::markColors({book(u"book.pdf"_s, colourPdf(bookPages(row.pages, row.marked)))}),
                  row.entries);
    }
}

TEST_F(LogoColoursTest, GreysAndTheRegistrationSeparationsAreNeverTheMarks)
{
    const QString pale = u"#FFF4E0"_s;  // cream: pale, yet tinted
    // The two samples prove something only if their Lab b lies on different sides of 6, so that is
    // settled before they are used.
    ASSERT_GE(std::abs(BrandGuide::lab(pale)->b), 6);
    ASSERT_LT(std::abs(BrandGuide::lab(u"#808080"_s)->b), 6);
    // The inks need not be equal to be left out as grey: 10/12/16 spans 6 points and 5/8/0 spans
    // 8, and neither is in the expected list.
    const DocumentColor page = painted({{u"0/0/0/100"_s, 9}, {u"10/12/16/60"_s, 1}, {u"5/8/0/0"_s, 1}},
                                    {{u"#808080"_s, 3}, {u"#7F8082"_s, 1}, {pale, 1}, {u"#GG0000"_s, 1}},
                                    {{u"All"_s, 1}, {u"None"_s, 1}, {u"Gold Foil"_s, 1}});
    EXPECT_EQ(BrandCheck::recurringMarkColors({page, page, page}),
              (QStringList{u"rgb:#FFF4E0"_s, u"rgb:#GG0000"_s, u"spot:Gold%20Foil"_s}))
        << "a colour without Lab cannot be called grey";
    EXPECT_EQ(BrandCheck::recurringMarkColors({page, page, DocumentColor(), page}).size(), 3)
        << "a page without colour does not count towards the pages";
}

TEST_F(LogoColoursTest, EntriesComeByPageCountThenInTextOrderAndEachPageCountsOnce)
{
    const DocumentColor all = painted({{u"0/100/80/0"_s, 1}}, {{u"#E30613"_s, 1}}, {{u"Blue"_s, 1}});
    const DocumentColor twice = painted({}, {{u"#E30613"_s, 50}, {u"#0057B8"_s, 1}});
    // The red is on four pages and so comes first. The other two are on three pages each and fall
    // back on text order, "cmyk" before "spot". #0057B8 is on one page, too few to be listed.
    EXPECT_EQ(BrandCheck::recurringMarkColors({all, all, all, twice}),
              (QStringList{u"rgb:#E30613"_s, u"cmyk:0/100/80/0"_s, u"spot:Blue"_s}));
}

TEST_F(LogoColoursTest, ASpotColourOfTheBookIsKeptWithItsSpacesWritten)
{
    const QByteArray spot = "/S0 cs 1 scn 0 0 50 50 re f";
    // "#20" is how a PDF name writes a space; the entry writes the same space as "%20".
    const QStringList entries = BrandCheck::markColors(
        {book(u"book.pdf"_s, colourPdf({spot, spot, spot}, spotResources("PANTONE#20186#20C")))});
    ASSERT_EQ(entries, QStringList{u"spot:PANTONE%20186%20C"_s});
    const std::optional<BrandGuide::Color> logo = BrandCheck::markLogoColor(entries[0]);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->name, u"PANTONE 186 C"_s);
    // The entry carries a name and no colour values, so the hex is this fixed grey.
    EXPECT_EQ(logo->hex, u"#808080"_s);
    EXPECT_EQ(logo->role, u"logo"_s);
}

TEST_F(LogoColoursTest, TwoBooksGiveASharedColourOnceWhereTheFirstPutIt)
{
    const QByteArray red = "0 1 0.8 0 k 0 0 9 9 re f", blue = "1 0.6 0 0 k 0 0 9 9 re f",
                     green = "0.8 0 1 0 k 0 0 9 9 re f";
    const QUrl first = book(u"a.pdf"_s, colourPdf({red + "\n" + blue, red + "\n" + blue, red + "\n" + blue}));
    const QUrl second = book(u"b.pdf"_s, colourPdf({green + "\n" + red, green + "\n" + red, green + "\n" + red}));
    const QUrl picture = book(u"c.png"_s, "not read");
    // The picture and the broken PDF add nothing and do not end the walk, as the green of the last
    // book shows. In the first book red and blue tie at three pages and stand in text order; the
    // last book's red is already listed, so only its green is appended.
    EXPECT_EQ(BrandCheck::markColors({first, picture, book(u"broken.pdf"_s, "%PDF-1.7 broken"), second}),
              (QStringList{u"cmyk:0/100/80/0"_s, u"cmyk:100/60/0/0"_s, u"cmyk:80/0/100/0"_s}));
}

TEST_F(LogoColoursTest, AnEntryGivesItsLogoColourOnlyInItsThreeExactForms)
{
    // A row without a hex expects no logo colour at all. For 0/100/80/0 the channels are 255 × 1,
    // 255 × 0 and 255 × 0.2, giving FF, 00 and 33. Prefixes are case-sensitive, but the hex digits
    // after "rgb:" are passed on as written.
    const struct {
        QString entry;
        std::optional<QString> hex, name;
        std::optional<QList<qint64>> cmyk;
    } table[] = {
        {u"cmyk:0/100/80/0"_s, u"#FF0033"_s, u"Logo colour"_s, QList<qint64>{0, 100, 80, 0}},
        {u"cmyk:0/100/80"_s, {}, {}, {}},
        {u"cmyk:0/100/80/0/5"_s, {}, {}, {}},
        {u"CMYK:0/100/80/0"_s, {}, {}, {}},
        {u"rgb:#e30613"_s, u"#e30613"_s, u"Logo colour"_s, {}},
        {u"Rgb:#E30613"_s, {}, {}, {}},
        {u"spot:PANTONE#20186#20C"_s, u"#808080"_s, u"PANTONE 186 C"_s, {}},
        {u"spot:PANTONE%20186%20C"_s, u"#808080"_s, u"PANTONE 186 C"_s, {}},
        {u"spot:PANTONE 186 C"_s, u"#808080"_s, u"PANTONE 186 C"_s, {}},
        {u"lab:50/0/0"_s, {}, {}, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.entry.toStdString());
        const std::optional<BrandGuide::Color> logo = BrandCheck::markLogoColor(row.entry);
        ASSERT_EQ(logo.has_value(), row.hex.has_value());
        if (!logo)
            continue;
        EXPECT_EQ(logo->hex, *row.hex);
        EXPECT_EQ(logo->name, *row.name);
        EXPECT_EQ(logo->cmyk, row.cmyk);
        EXPECT_FALSE(logo->pantone);
    }
    // The CMYK entry with two parts gives no colour and is dropped; the others keep their order.
    guide.markColors = {u"rgb:#E30613"_s, u"cmyk:1/2"_s, u"spot:Gold"_s};
    EXPECT_EQ(test::hexesOf(BrandCheck::logoColors(guide)), (QStringList{u"#E30613"_s, u"#808080"_s}));
}

TEST_F(LogoColoursTest, ACmykColourIsTheMarksWithinTheCmykTolerance)
{
    guide.cmykTolerance = 6;
    // The first three entries must be passed over: an rgb one, one with three inks, and one with a
    // capital prefix that would otherwise match 0/95/80/0 exactly.
    guide.markColors = {u"rgb:#FF0033"_s, u"cmyk:0/100/80"_s, u"CMYK:0/95/80/0"_s, u"cmyk:0/100/80/0"_s,
                        u"cmyk:0/97/80/0"_s};
    const auto matched = [&](const QList<qint64>& cmyk) {
        const std::optional<BrandGuide::Color> logo = BrandCheck::matchingLogoColor(cmyk, guide);
        return logo ? logo->cmyk.value_or(QList<qint64>()) : QList<qint64>();
    };
    // 0/95/80/0 is 5 from the entry with 100 and only 2 from the one with 97, yet the earlier
    // entry wins: order decides, not nearness.
    EXPECT_EQ(matched({0, 95, 80, 0}), (QList<qint64>{0, 100, 80, 0})) << "the first entry within 5";
    // Now 100 is 7 away, past the tolerance of 6, and 97 is 4 away.
    EXPECT_EQ(matched({0, 93, 80, 0}), (QList<qint64>{0, 97, 80, 0}));
    EXPECT_EQ(matched({0, 90, 80, 0}), QList<qint64>()) << "7 from 0/97/80/0";
    EXPECT_EQ(matched({0, 100, 80}), QList<qint64>());
}

TEST_F(LogoColoursTest, AnRgbColourIsTheMarksWithinTheColourTolerance)
{
    const QString mark = u"#E30613"_s;
    // Two colours beside the mark's red, one just inside 6 ΔE and one just
    // outside it.
    std::optional<QString> inside, outside;
    // The samples are searched for, each 0.05 to 0.15 from the limit of 6, so that rounding in the
    // distance cannot decide the result. The assertion after the loops stops the test if either
    // was not found.
    for (int green = 0; green < 64 && (!inside || !outside); ++green) {
        for (int blue = 0; blue < 64; ++blue) {
            const QString hex = QString::asprintf("#E3%02X%02X", green, blue);
            const double distance = *BrandGuide::deltaE(hex, mark);
            if (distance > 5.85 && distance <= 5.95)
                inside = hex;
            if (distance >= 6.05 && distance < 6.15)
                outside = hex;
        }
    }
    ASSERT_TRUE(inside && outside);
    guide.colorTolerance = 6;
    // The CMYK entry comes to almost the same red (255 × 0.89 is about 227, or E3), but its hex
    // would not be the mark's, so the check below shows that an RGB colour is matched with the rgb
    // entry.
    guide.markColors = {u"cmyk:0/97/92/11"_s, u"spot:Red"_s, u"rgb:"_s + mark};
    EXPECT_EQ(BrandCheck::matchingLogoColor(*inside, guide)->hex, mark);
    EXPECT_FALSE(BrandCheck::matchingLogoColor(*outside, guide));
    EXPECT_FALSE(BrandCheck::matchingLogoColor(u"#E30614"_s, BrandGuide(u"H"_s, u"Empty"_s)));

    EXPECT_FALSE(BrandCheck::matchingLogoColor(u"red"_s, guide)) << "a colour without Lab is not near";
    guide.colorTolerance = 99;
    EXPECT_EQ(BrandCheck::matchingLogoColor(u"red"_s, guide)->hex, mark) << "except to a tolerance of everything";
}

} // namespace
} // namespace tarnwick
