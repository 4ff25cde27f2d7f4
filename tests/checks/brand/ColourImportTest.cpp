#include "checks/brand/BaseFamily.h"
#include "checks/brand/BookPages.h"
#include "checks/brand/ColourSpecs.h"
#include "checks/brand/PageTexts.h"
#include "GuideColours.h"
#include "platform/text/Graphemes.h"
#include "support/PdfPages.h"
#include "support/TempFolder.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandImport::Spec;
using Kind = BrandImport::Spec::Kind;
using test::hexesOf;

// This and the next two helpers fill only the optional that belongs to their kind. The
// initialisers are positional, in the order hex, inks, Pantone name, so a new field in Spec has to
// be matched here.
Spec hexAt(qsizetype location, const QString& hex)
{
    return {Kind::srgb, location, hex, std::nullopt, std::nullopt};
}

Spec cmykAt(qsizetype location, const QList<qint64>& cmyk)
{
    return {Kind::cmyk, location, std::nullopt, cmyk, std::nullopt};
}

Spec pantoneAt(qsizetype location, const QString& name)
{
    return {Kind::pantone, location, std::nullopt, std::nullopt, name};
}

struct SpecCase {
    const char* text;
    QList<Spec> expected;
};

TEST(ColourImportTest, ValuesFoundInText)
{
    // Values are normalised to upper-case hex, as 227/6/19 becomes #E30613. A location is where
    // the label starts, not the number. A value out of range, such as RGB 300 or C 120, drops the
    // whole match instead of being clamped, and an eight-digit hex is not shortened to six.
    const SpecCase cases[] = {
        {"Red #e30613, RGB 227/6/19", {hexAt(4, u"#E30613"_s), hexAt(13, u"#E30613"_s)}},
        {"RGB 300, 10, 10", {}},
        {"RGB(0, 87, 184)", {hexAt(0, u"#0057B8"_s)}},
        {"CMYK 0/100/100/0", {cmykAt(0, {0, 100, 100, 0})}},
        {"C 120 M 0 Y 0 K 0", {}},
        {"C100 M60 Y0 K40", {cmykAt(0, {100, 60, 0, 40})}},
        {"c: 0% m: 80% y: 95% k: 0%", {cmykAt(0, {0, 80, 95, 0})}},
        {"Pantone® 485 C", {pantoneAt(0, u"PANTONE 485 C"_s)}},
        {"pantone warm red c", {pantoneAt(0, u"PANTONE WARM RED C"_s)}},
        {"PANTONE 2935 U", {pantoneAt(0, u"PANTONE 2935 U"_s)}},
        {"hex: 00a3e0", {hexAt(0, u"#00A3E0"_s)}},
        {"#00a3e0ff", {}},
        {"# 0A3D62", {hexAt(0, u"#0A3D62"_s)}},
        // At one location the kinds keep their order: hex before CMYK.
        {"Pantone 286 C  #0033A0  CMYK 100/75/0/0",
         {pantoneAt(0, u"PANTONE 286 C"_s), hexAt(15, u"#0033A0"_s), cmykAt(24, {100, 75, 0, 0})}},
        // Locations count UTF-16 units: the emoji takes two.
        {"🎨 #112233", {hexAt(3, u"#112233"_s)}},
        {"No colours here, only 2024 and 12/05.", {}},
    };
    for (const SpecCase& c : cases)
        EXPECT_EQ(BrandImport::specs(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ColourImportTest, RecognisedInkValuesAreMended)
{
    // The letter O in an ink's place is read as zero, and colons, blanks and percent signs go,
    // which lets the ordinary search find all four inks.
    const QString mended = BrandImport::cleanOCR(u"C: 0 % M: 100 % Y: O K: 0"_s);
    // Mending may leave extra blanks behind, so only the simplified text is compared.
    EXPECT_EQ(mended.simplified(), u"C0 M100 Y0 K0"_s);
    EXPECT_EQ(BrandImport::specs(mended), QList<Spec>{cmykAt(0, {0, 100, 0, 0})});
    EXPECT_EQ(BrandImport::cleanOCR(u"Ocean Blue"_s), u"Ocean Blue"_s) << "words are left alone";
}

TEST(ColourImportTest, OnlyValuesOnSwatchLinesAreKept)
{
    const QString text =
        u"Primary blue CMYK 100 60 0 0 Pantone 2935 C #0057B8\n"
        u"The brand blue #0057B8 should be used for every headline across our printed and digital work.\n"
        u"Accent #FFB81C"_s;
    const QList<Spec> found = BrandImport::specs(text);
    const QList<Spec> kept = BrandImport::swatchSpecs(found, text);
    QStringList where;
    for (const Spec& spec : kept)
        where.append(QString::number(spec.location));
    // Three values stand on the first line, one in the prose sentence and one on the accent line.
    ASSERT_EQ(found.size(), 5);
    // The prose line's hex is dropped; both swatch lines keep theirs.
    EXPECT_EQ(kept.size(), 4) << where.join(u' ').toStdString();
    // The prose line is the one between the first and the last line break, so a kept location
    // strictly between them would belong to it.
    EXPECT_TRUE(std::ranges::none_of(kept, [&](const Spec& spec) {
        return spec.location > text.indexOf(u'\n') && spec.location < text.lastIndexOf(u'\n');
    }));
}

struct GroupCase {
    const char* what;
    QList<Spec> specs;
    QList<BrandGuide::Color> expected;
};

// Name and role stay at their defaults, since grouping yields only values; names and roles are
// given in a later step.
BrandGuide::Color grouped(const QString& hex, std::optional<QList<qint64>> cmyk = std::nullopt,
                          std::optional<QString> pantone = std::nullopt)
{
    BrandGuide::Color color;
    color.hex = hex;
    color.cmyk = std::move(cmyk);
    color.pantone = std::move(pantone);
    return color;
}

TEST(ColourImportTest, ValuesGroupIntoColours)
{
    const QString a = u"PANTONE 485 C"_s, b = u"PANTONE 286 C"_s;
    const QList<qint64> one{0, 100, 100, 0}, two{100, 75, 0, 0};
    // A second value of a kind the group already has starts a new colour, even close by. In a
    // Pantone-first list, the Pantone at 90 opens a colour although a hex stands 30 before it; in
    // a hex-first list it would join. When two groups end in the same hex, the first stays with
    // its inks and the second is dropped. A group without a hex derives it from the inks:
    // 100/75/0/0 gives red 0, green 255 × 0.25 ≈ 64 and blue 255, so #0040FF.
    const GroupCase cases[] = {
        {"a hex and its RGB repetition", {hexAt(4, u"#E30613"_s), hexAt(13, u"#E30613"_s)}, {grouped(u"#E30613"_s)}},
        {"Pantone-first pairs",
         {pantoneAt(0, a), cmykAt(30, one), hexAt(60, u"#DA291C"_s), pantoneAt(90, b), cmykAt(120, two),
          hexAt(150, u"#0033A0"_s)},
         {grouped(u"#DA291C"_s, one, a), grouped(u"#0033A0"_s, two, b)}},
        {"Pantone first: a later Pantone may not join a hex",
         {pantoneAt(0, a), hexAt(30, u"#DA291C"_s), hexAt(60, u"#111111"_s), pantoneAt(90, b), cmykAt(120, one)},
         {grouped(u"#DA291C"_s, std::nullopt, a), grouped(u"#111111"_s), grouped(u"#FF0000"_s, one, b)}},
        {"hex first: a Pantone joins it", {hexAt(0, u"#DA291C"_s), pantoneAt(30, a)},
         {grouped(u"#DA291C"_s, std::nullopt, a)}},
        {"two groups ending in one hex give it once",
         {hexAt(0, u"#DA291C"_s), cmykAt(30, one), cmykAt(60, two), hexAt(90, u"#DA291C"_s)},
         {grouped(u"#DA291C"_s, one)}},
        {"a Pantone name alone is no colour", {pantoneAt(0, a)}, {}},
        {"CMYK alone gives its hex", {cmykAt(0, one)}, {grouped(u"#FF0000"_s, one)}},
        {"161 apart is a new colour", {hexAt(0, u"#DA291C"_s), cmykAt(161, two)},
         {grouped(u"#DA291C"_s), grouped(u"#0040FF"_s, two)}},
        {"160 apart is the same colour", {hexAt(0, u"#DA291C"_s), cmykAt(160, two)}, {grouped(u"#DA291C"_s, two)}},
        {"nothing", {}, {}},
    };
    // The second argument is the widest gap that still joins two values, itself included: 160
    // joins and 161 separates.
    for (const GroupCase& c : cases)
        EXPECT_EQ(BrandImport::colors(c.specs, 160), c.expected) << c.what;
}

TEST(ColourImportTest, ColoursAreNamedByPantoneElseByTheirPlainWord)
{
    BrandGuide::Color pantone = grouped(u"#0033A0"_s, std::nullopt, u"PANTONE 286 C"_s);
    BrandGuide::Color blue = grouped(u"#0000FF"_s);
    // This hex cannot be read, so no colour word can be derived, and the name it already has
    // survives. Its role is overwritten all the same, as the loop below checks.
    BrandGuide::Color unreadable = grouped(u"#XYZ"_s);
    unreadable.name = u"Kept"_s;
    unreadable.role = u"secondary"_s;
    const QList<BrandGuide::Color> named =
        BrandImport::named({pantone, blue, unreadable, grouped(u"#FFB81C"_s)}, u"primary"_s);
    ASSERT_EQ(named.size(), 4);
    EXPECT_EQ(named[0].name, u"PANTONE 286 C"_s);
    EXPECT_EQ(named[1].name, u"Brand blue"_s);
    EXPECT_EQ(named[2].name, u"Kept"_s);
    EXPECT_EQ(named[3].name, u"Brand orange"_s);
    for (const BrandGuide::Color& color : named)
        EXPECT_EQ(color.role, u"primary"_s);
    EXPECT_FALSE(BrandImport::withRole(unreadable, std::nullopt).role) << "no role clears it";
}

// A recogniser that tells what it was shown.
struct CountingRecognizer {
    int calls = 0;
    QList<QSize> sizes;

    // The returned function writes to this object through its captured pointer, so the recogniser
    // must outlive the reading. Its second line, \"K: 0 %\", comes back as \"K0 \" only if the
    // recognised text has been mended.
    BrandImport::Recognizer operator()()
    {
        return [this](const QImage& picture) {
            ++calls;
            sizes.append(picture.size());
            return QStringList{u"Read %1"_s.arg(calls), u"K: 0 %"_s};
        };
    }
};

// Callers pass the dereferenced temporary straight to pageTexts. It lives until the end of that
// full expression, so the document outlasts the reading.
std::unique_ptr<Poppler::Document> opened(const QString& path)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    EXPECT_TRUE(document) << path.toStdString();
    return document;
}

class ColourImportPdfTest : public testing::Test {
protected:
    test::TempFolder temp;
    // No test cancels this flag; the test that stops a reading makes its own.
    CancelFlag going;
};

TEST_F(ColourImportPdfTest, ATextPdfIsNeverRecognised)
{
    const QString path = temp / u"text.pdf"_s;
    // The first line of page 1 has 41 characters and page 2 has 45, so both pages reach the 40
    // below which a page would be recognised.
    test::writePdf(path, {{{u"Brand colours: the primary palette of the"_s, u"Ocean Blue #0A3D62"_s}},
                          {{u"Typography: Inter for every headline and body"_s}}},
                   {600, 150});
    CountingRecognizer recognizer;
    const QStringList texts = BrandImport::pageTexts(*opened(path), 40, going, recognizer());
    EXPECT_EQ(recognizer.calls, 0);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(u"Ocean Blue #0A3D62"_s)) << texts[0].toStdString();
}

TEST_F(ColourImportPdfTest, AtMostTheBudgetOfShortPagesIsRecognisedAt110Dpi)
{
    const QString path = temp / u"scanned.pdf"_s;
    // Default pages carry no text, so all 50 count as short, and only the budget of 40 limits the
    // calls.
    QList<test::PdfPage> pages(50);
    test::writePdf(path, pages);
    CountingRecognizer recognizer;
    const QStringList texts = BrandImport::pageTexts(*opened(path), 40, going, recognizer());
    EXPECT_EQ(recognizer.calls, 40);
    ASSERT_EQ(texts.size(), 50);
    // The lines joined by a line break and mended, after one line break.
    EXPECT_EQ(texts[0], u"\nRead 1\nK0 "_s);
    EXPECT_EQ(texts[39], u"\nRead 40\nK0 "_s);
    // Beyond the budget a page keeps its own text, here empty, and still has its entry, so that
    // indexes keep matching page numbers.
    EXPECT_EQ(texts[40], QString());
    EXPECT_EQ(texts[49], QString());
    // 200 × 150 points at 110 dpi.
    EXPECT_EQ(recognizer.sizes.front(), QSize(306, 229));
}

TEST_F(ColourImportPdfTest, ShortMeansFewerThanFortyCharacters)
{
    const QString path = temp / u"short.pdf"_s;
    const QString words = u"Café crème: the brand's warm tone"_s;
    // The padding is worked out with characterCount, because the accents and the apostrophe make
    // byte counts differ from character counts. The next text is one character longer and just
    // passes the limit.
    const QString thirtyNine = words + QString(39 - characterCount(words), u'x');
    const QString forty = thirtyNine + u'y';
    test::writePdf(path, {{{thirtyNine}}, {{forty}}}, {600, 150});
    CountingRecognizer recognizer;
    const QStringList texts = BrandImport::pageTexts(*opened(path), 40, going, recognizer());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(recognizer.calls, 1);
    EXPECT_EQ(texts[0], thirtyNine + u"\nRead 1\nK0 "_s) << "its own 39 characters, then what was read";
    EXPECT_EQ(texts[1], forty);
}

TEST_F(ColourImportPdfTest, AHugePageIsRecognisedWithinThePixelCap)
{
    const QString path = temp / u"huge.pdf"_s;
    {
        // The inner block matters: leaving it destroys the painter first and then the writer,
        // which completes the file before it is opened below.
        QPdfWriter writer(path);
        // At 110 dpi, 200 inches would be 22,000 pixels a side, or 484 million in all.
        writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.drawLine(0, 0, 10, 10);
    }
    CountingRecognizer recognizer;
    BrandImport::pageTexts(*opened(path), 40, going, recognizer());
    ASSERT_EQ(recognizer.calls, 1);
    const QSize size = recognizer.sizes.front();
    EXPECT_LE(qint64(size.width()) * size.height(), qint64(BrandImport::kMostRecognizedPixels));
    // The lower bound shows that the page is shrunk only as far as the cap requires, and the next
    // line that it keeps its square shape.
    EXPECT_GT(qint64(size.width()) * size.height(), qint64(BrandImport::kMostRecognizedPixels * 0.98));
    EXPECT_NEAR(size.width(), size.height(), 1);
}

TEST_F(ColourImportPdfTest, AStoppedReadingReadsNoFurtherPage)
{
    const QString path = temp / u"stopped.pdf"_s;
    test::writePdf(path, QList<test::PdfPage>(10));
    CancelFlag stop;
    int calls = 0;
    const QStringList texts = BrandImport::pageTexts(*opened(path), 40, stop, [&](const QImage&) {
        // The flag is raised during the third recognition. That page still gets its entry, and the
        // loop stops before the fourth.
        if (++calls == 3)
            stop.cancel();
        return QStringList();
    });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(texts.size(), 3);
}

TEST_F(ColourImportPdfTest, APageOfTextPicturesIsReadByTesseract)
{
    const QString path = temp / u"picture.pdf"_s;
    {
        QImage picture(900, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter draw(&picture);
        draw.setFont(QFont(u"DejaVu Sans"_s, 48));
        draw.setPen(Qt::black);
        draw.drawText(QRect(0, 0, 900, 200), Qt::AlignCenter, u"OCEAN BLUE"_s);
        // Painting on the picture has to end before the second painter draws it into the PDF.
        draw.end();
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(400, 150), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dpi one painter unit is one point, so the 360 × 80 rectangle fits the 400 × 150
        // page and keeps the picture's ratio of 4.5.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.drawImage(QRectF(20, 20, 360, 80), picture);
    }
    // Without a fourth argument the default recogniser runs. The words exist only as pixels, so
    // finding them proves that the page was rendered and recognised.
    const QStringList texts = BrandImport::pageTexts(*opened(path), 40, going);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].toUpper().contains(u"OCEAN BLUE"_s)) << texts[0].toStdString();
}

TEST_F(ColourImportPdfTest, TheFontsOfEachPageInPageOrderWithTheirSubsetTags)
{
    // Page 1 uses a subset and a standard font and draws a form whose own
    // font is not visited; page 2 repeats the standard font and adds one.
    const QString path = temp.file(u"tagged.pdf"_s, test::handWrittenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R /F2 6 0 R >> "
        "/XObject << /X1 8 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 6 0 R /F2 7 0 R "
        "/F3 9 0 R >> >> >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Montserrat-SemiBold >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /GHIJKL+Inter#20Display >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /F9 10 0 R >> >> /Length 0 >>\n"
        "stream\n\nendstream",
        "<< /Type /Font /Subtype /Type1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Hidden-Form >>",
    }));
    // Helvetica is listed once although both pages use it, the font without a BaseFont is left
    // out, and #20 in a PDF name is decoded to a blank.
    EXPECT_EQ(BrandImport::baseFonts(QUrl::fromLocalFile(path)),
              (QStringList{u"ABCDEF+Montserrat-SemiBold"_s, u"Helvetica"_s, u"GHIJKL+Inter Display"_s}));
    EXPECT_EQ(BrandImport::baseFamily(u"ABCDEF+Montserrat-SemiBold"_s), u"Montserrat"_s);
}

TEST_F(ColourImportPdfTest, TheFontsQtEmbedsAreFoundPageByPage)
{
    const QString path = temp / u"fonts.pdf"_s;
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(200, 150), QPageSize::Point));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont(u"DejaVu Serif"_s, 10));
        painter.drawText(QPointF(10, 20), u"Headline"_s);
        writer.newPage();
        painter.setFont(QFont(u"DejaVu Sans"_s, 10));
        painter.drawText(QPointF(10, 20), u"Body"_s);
        // The third page returns to the first font, which must not be listed again.
        writer.newPage();
        painter.setFont(QFont(u"DejaVu Serif"_s, 10));
        painter.drawText(QPointF(10, 20), u"Again"_s);
    }
    EXPECT_EQ(BrandImport::baseFonts(QUrl::fromLocalFile(path)), (QStringList{u"DejaVuSerif"_s, u"DejaVuSans"_s}));
    // A damaged or missing file gives an empty list, not an exception.
    EXPECT_TRUE(BrandImport::baseFonts(QUrl::fromLocalFile(temp.file(u"junk.pdf"_s, "%PDF-1.4 junk"))).isEmpty());
    EXPECT_TRUE(BrandImport::baseFonts(QUrl::fromLocalFile(temp / u"missing.pdf"_s)).isEmpty());
}

} // namespace
} // namespace tarnwick
