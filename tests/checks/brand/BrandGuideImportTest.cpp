/*
 * Checks how a brand guide is built from a PDF: which colours, roles, fonts and legal lines come
 * out of a book. Most tests write a small PDF into the fixture's temporary folder, run guide() on
 * it with the real picture colours and a callback that returns nothing, and compare the outcome.
 * Text pages cover headings and roles, a painted page stands for a scan, and PDFs written by hand
 * control the fonts and ink operators exactly. The last two tests call the helpers directly,
 * without a file.
 */
#include "checks/brand/GuideImport.h"
#include "search/visual/LayoutReaders.h"
#include "support/PdfPages.h"
#include "support/TempFolder.h"

#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using namespace BrandImport;

// The visual analysis' dominant colours, as the views hand them in.
const PictureColours realSwatches = VisualAnalysis::bookColours();

// Flattens each colour to "name hex role", with "-" for no role, so that one list comparison
// checks values, roles and order together.
QStringList paletteOf(const BrandGuide& guide)
{
    QStringList palette;
    for (const BrandGuide::Color& color : guide.colors)
        palette.append(color.name + u' ' + color.hex + u' ' + color.role.value_or(u"-"_s));
    return palette;
}

class BrandGuideImportTest : public testing::Test {
protected:
    test::TempFolder temp;

    // Writes the pages and imports them. Each call replaces the same file, so a test may call it
    // repeatedly, and the file name is also what the guide's name comes from.
    BrandGuide imported(const QList<test::PdfPage>& pages, QSizeF size = {600, 300})
    {
        test::writePdf(temp / u"Acme Book.pdf"_s, pages, size);
        const std::optional<BrandGuide> made =
            guide(QUrl::fromLocalFile(temp / u"Acme Book.pdf"_s), realSwatches, [](const QImage&) {
                // Nothing is contributed from images here, so what the guide holds comes from the
                // PDF's own text.
                return QStringList();
            });
        // An ASSERT cannot be used in a function that returns a value. After a failure the caller
        // gets an empty guide, and its own comparisons can still run.
        EXPECT_TRUE(made);
        return made.value_or(BrandGuide(QString(), QString()));
    }
};

TEST_F(BrandGuideImportTest, SectionsGiveRolesAndCarryOverToLaterPages)
{
    // Ocean Blue comes again under the secondary heading but keeps its first role and place. The
    // last page has no heading, so Plum takes the role of the section before it.
    const BrandGuide made = imported({
        {{u"Welcome to the Acme brand book, read it whole."_s}},
        {{u"Our primary colours"_s, u"Ocean Blue #0A3D62"_s, u"Sun Yellow #FFCC00"_s}},
        {{u"Secondary colours"_s, u"Leaf #2E7D32"_s, u"Ocean Blue #0A3D62"_s, u"Rose #E91E63"_s}},
        {{u"Plum #6A1B9A"_s}},
    });
    EXPECT_EQ(paletteOf(made), (QStringList{u"Ocean Blue #0A3D62 primary"_s, u"Sun Yellow #FFCC00 primary"_s,
                                            u"Leaf #2E7D32 secondary"_s, u"Rose #E91E63 secondary"_s,
                                            u"Plum #6A1B9A secondary"_s}));
    EXPECT_EQ(made.name, u"Acme Book"_s);
    EXPECT_EQ(made.sourceName, u"Acme Book.pdf"_s);
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(made.id.size(), 36);
}

TEST_F(BrandGuideImportTest, WithoutHeadingsTheRichestPaletteWithoutSecondaryWordsIsTaken)
{
    // Without headings the page with the most colours gives the primary palette, here seven
    // against four. Adding the accent heading to that page makes it secondary, and the page with
    // four becomes primary.
    QList<test::PdfPage> pages(6, test::PdfPage{{u"A page about the Acme voice and tone of writing."_s}});
    pages[1] = {{u"Ocean #0A3D62"_s, u"Sun #FFCC00"_s, u"Leaf #2E7D32"_s, u"Rose #E91E63"_s}};
    pages[5] = {{u"Plum #6A1B9A"_s, u"Sky #4FC3F7"_s, u"Mint #00E676"_s, u"Teal #00897B"_s, u"Lime #C0CA33"_s,
                 u"Coral #FF7043"_s, u"Navy #1A237E"_s}};
    EXPECT_EQ(imported(pages).colorsWithRole(u"primary"_s).size(), 7);
    pages[5].lines.prepend(u"Accent colours"_s);
    const BrandGuide accented = imported(pages);
    const QList<BrandGuide::Color> primary = accented.colorsWithRole(u"primary"_s);
    ASSERT_EQ(primary.size(), 4) << "the accent page is a secondary section";
    EXPECT_EQ(primary[0].name, u"Ocean"_s);
    EXPECT_EQ(accented.colorsWithRole(u"secondary"_s).size(), 7);
}

TEST_F(BrandGuideImportTest, NearGreysGivenOnlyAsScreenColoursGoUnlessNothingElseIs)
{
    // White and grey survive here as there is no other colour. In the second book the black comes
    // from CMYK values and stays, so the white, known only by its hex value, is dropped.
    EXPECT_EQ(paletteOf(imported({{{u"Primary colours"_s, u"White #FFFFFF"_s, u"Grey #808080"_s}}})),
              (QStringList{u"White #FFFFFF primary"_s, u"Grey #808080 primary"_s}));
    // White stands on the next page, so the two values are not one colour.
    EXPECT_EQ(paletteOf(imported({{{u"Primary colours"_s, u"Black C0 M0 Y0 K100"_s}}, {{u"White #FFFFFF"_s}}})),
              QStringList{u"Black #000000 primary"_s})
        << "a CMYK black passes";
}

TEST_F(BrandGuideImportTest, AScannedPageGivesItsPicturesMainColours)
{
    const QString path = temp / u"scan.pdf"_s;
    {
        // The inner block ends the painter and then the writer, which completes the PDF; guide()
        // must not open the file before that. The painter is declared second so that it is
        // destroyed first.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(400, 400), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one painter unit is one point, so the four squares of 200 fill the
        // page of 400 by 400.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 200, 200), QColor(0xE3, 0x06, 0x13));
        painter.fillRect(QRectF(200, 0, 200, 200), QColor(0x00, 0x57, 0xB8));
        painter.fillRect(QRectF(0, 200, 200, 200), QColor(0x2E, 0x7D, 0x32));
        painter.fillRect(QRectF(200, 200, 200, 200), QColor(0xFF, 0xCC, 0x00));
    }
    const std::optional<BrandGuide> made =
        guide(QUrl::fromLocalFile(path), realSwatches, [](const QImage&) { return QStringList(); });
    ASSERT_TRUE(made);
    QStringList names;
    for (const BrandGuide::Color& color : made->colors) {
        names.append(color.name);
        // A picture says nothing about primary or secondary, so these colours carry no role.
        EXPECT_FALSE(color.role) << color.name.toStdString();
    }
    // The four areas are equally large, so their order has no meaning and is sorted away.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Blue"_s, u"Green"_s, u"Red"_s, u"Yellow"_s}));
}

TEST_F(BrandGuideImportTest, FontsOnlyWhenTheBookSpeaksOfTypographyEachFamilyOnce)
{
    // The objects refer to one another by number, so their order in the list must stay: the fourth
    // is the content and the fifth and sixth are the fonts. The two fonts differ in subset tag and
    // style but belong to one family.
    const auto book = [&](const QByteArray& words) {
        const QByteArray content = "BT /F1 12 Tf 10 100 Td (" + words + ") Tj ET";
        return QUrl::fromLocalFile(temp.file(u"fonts.pdf"_s, test::handWrittenPdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R "
            "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>",
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
            "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Montserrat-Bold >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /GHIJKL+Montserrat-Regular >>",
        })));
    };
    const auto fontsOf = [](const QUrl& pdf) {
        return guide(pdf, realSwatches, [](const QImage&) { return QStringList(); }).value_or(BrandGuide({}, {})).fonts;
    };
    EXPECT_EQ(fontsOf(book("Typography: our fonts and their sizes")), QList<QString>{u"Montserrat"_s});
    EXPECT_TRUE(fontsOf(book("Our voice: friendly, short and clear words")).isEmpty());
}

TEST_F(BrandGuideImportTest, LegalLinesOf31To219CharactersAtMostThree)
{
    // Pads the opening words to an exact length. They take up 20 characters themselves, so the
    // length must not be less than that.
    const auto line = [](qsizetype length) {
        const QString head = u"All rights reserved "_s;
        return head + QString(length - head.size(), u'x');
    };
    // The lines of 30 and 220 characters fall just outside the limits, and those of 31 and 219
    // just inside. The trademark line is the third match, so the last one, of 40 characters, is
    // left out although its length fits.
    const BrandGuide made = imported({{{line(30), line(31), u"Short"_s, line(220), line(219),
                                         u"Acme® is a trademark of Acme Ltd, used with care."_s, line(40)}}},
                                     {2000, 300});
    EXPECT_EQ(made.notes, line(31) + u'\n' + line(219) + u"\nAcme® is a trademark of Acme Ltd, used with care."_s);
}

TEST_F(BrandGuideImportTest, WithoutValuesInTheTextTheInksThePdfPaintsMostAreTaken)
{
    // Red painted three times, black twice and a faint cyan four times,
    // under text that names no colour value.
    QByteArray content = "BT /F1 12 Tf 10 100 Td (Posters for the spring campaign) Tj ET\n";
    // The operator k sets a CMYK fill from 0 to 1, and each "re f" after it paints one rectangle,
    // so every round counts as one use of the ink.
    for (int use = 0; use < 3; ++use)
        content += "0 1 1 0 k 0 0 10 10 re f\n";
    for (int use = 0; use < 2; ++use)
        content += "0 0 0 1 k 0 0 10 10 re f\n";
    for (int use = 0; use < 4; ++use)
        content += "0.1 0 0 0 k 0 0 10 10 re f\n";
    const QString path = temp.file(u"painted.pdf"_s, test::handWrittenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    }));
    const std::optional<BrandGuide> made =
        guide(QUrl::fromLocalFile(path), realSwatches, [](const QImage&) { return QStringList(); });
    ASSERT_TRUE(made);
    // The faint cyan is painted most often and still gives no colour. The name is made up by the
    // import, as the text offers none, and 0/100/100/0 converts to #FF0000.
    EXPECT_EQ(paletteOf(*made), QStringList{u"Brand red #FF0000 primary"_s});
    ASSERT_EQ(made->colors.size(), 1);
    EXPECT_EQ(made->colors[0].cmyk, (QList<qint64>{0, 100, 100, 0}));
}

TEST_F(BrandGuideImportTest, OnlyTheFirstFortyPagesAreRead)
{
    QList<test::PdfPage> pages(41, test::PdfPage{{u"A page about the Acme voice and tone of writing."_s}});
    // Index 40 is the forty-first page, one too late to be read. Copying it to index 39 makes it
    // the fortieth, and its colour appears.
    pages[40] = {{u"Our primary colours"_s, u"Ocean Blue #0A3D62"_s}};
    EXPECT_TRUE(imported(pages).colors.isEmpty());
    pages[39] = pages[40];
    EXPECT_EQ(paletteOf(imported(pages)), QStringList{u"Ocean Blue #0A3D62 primary"_s});
}

TEST_F(BrandGuideImportTest, AFileThatIsNoPdfGivesNoGuide)
{
    // True when no guide comes back. Wrong content, a folder and a missing path must all end that
    // way, even though each has the .pdf ending.
    const auto none = [&](const QString& path) {
        return !guide(QUrl::fromLocalFile(path), realSwatches, [](const QImage&) { return QStringList(); });
    };
    EXPECT_TRUE(none(temp.file(u"junk.pdf"_s, "no pdf at all")));
    EXPECT_TRUE(none(temp.folder(u"folder.pdf"_s)));
    EXPECT_TRUE(none(temp / u"missing.pdf"_s));
}

TEST(BrandGuideImportUnitTest, DocumentColoursAreTheMostPaintedInks)
{
    DocumentColor painted;
    // The key with 60 uses has three values instead of four and is skipped. Of the rest, once
    // black and the faint ink are out, 40 and 20 uses fill the two places asked for, and
    // 100/60/0/40 with 5 is left over.
    painted.cmykUses = {{u"0/100/100/0"_s, 40}, {u"0/0/0/100"_s, 30}, {u"10/0/0/0"_s, 50},
                        {u"0/100/0"_s, 60},     {u"100/60/0/40"_s, 5}, {u"0/20/100/0"_s, 20}};
    const QList<BrandGuide::Color> found = documentColors(painted, 2);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].cmyk, (QList<qint64>{0, 100, 100, 0}));
    EXPECT_EQ(found[0].hex, u"#FF0000"_s);
    // The name stays empty at this stage; a name such as "Brand red" appears in the finished
    // guide.
    EXPECT_TRUE(found[0].name.isEmpty());
    EXPECT_EQ(found[1].cmyk, (QList<qint64>{0, 20, 100, 0})) << "black is neutral, 10/0/0/0 too faint";
}

TEST(BrandGuideImportUnitTest, HeadingsAreFoundEveryTimeWithoutOverlap)
{
    // The second "aa" inside "aaa" would start at 1 and overlap the first, so it does not count.
    // The offsets come in text order, not in the order of the headings.
    EXPECT_EQ(headingOffsets({u"aa"_s, u"primary"_s}, u"aaa primary aa"_s), (QList<qsizetype>{0, 4, 12}));
    // The built-in headings cover Russian as well, and the phrase must be found exactly once.
    EXPECT_TRUE(headingOffsets(primaryHeadings(), u"основные цвета"_s).size() == 1);
}

} // namespace
} // namespace tarnwick
