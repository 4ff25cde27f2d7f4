/*
 * Checks how a file on disk becomes a Layout: text runs with font, size, colour and place from
 * PDFs, a decoded image from pictures, and boxes of recognised text. The tests write their own
 * files into a temporary folder with QPdfWriter, QImage or hand-written PDF objects, pass them
 * through the fixture's read() to readLayout, and compare the outcome with the numbers used for
 * drawing. Page 1 lands in runs and the later pages in pages, so index 0 of pages is page 2. Some
 * tests call a lower step directly: collectRun, hex or PdfContent::shownGlyphBounds.
 */
#include "checks/brand/LayoutReading.h"
#include "checks/brand/PageRuns.h"
#include "core/jobs/CancelFlag.h"
#include "media/documents/pdf/PdfShownText.h"
#include "platform/files/NativePath.h"
#include "support/PdfPages.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <sys/stat.h>

#include <limits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// The 4:3 shape gives the expected image size: a long side of 1100 pixels makes the short side
// 1100 × 300 / 400 = 825. Frames are fractions of the page, x over the width and y over the
// height.
constexpr double kPageWidth = 400;
constexpr double kPageHeight = 300;
const QColor kBrandBlue(0x00, 0x55, 0xA4);

// One line of text drawn at a known place: its baseline starts at `origin`
// (points from the page's top left).
struct Line {
    QString text;
    QString family;
    // Compared directly with TextRun::size, which holds because the PDF is written at 72 dpi.
    int pixels;
    bool bold = false;
    bool italic = false;
    QColor color;
    QPointF origin;
};

// Used both to draw a line and to measure it, so the expected frame comes from the same font
// settings as the text on the page.
QFont fontOf(const Line& line)
{
    QFont font(line.family);
    font.setPixelSize(line.pixels);
    font.setBold(line.bold);
    font.setItalic(line.italic);
    return font;
}

// A PDF of `pages` pages of 400 × 300 points (at 72 dpi a pixel is a
// point); page 1 carries `first`, every other page the line "Page n".
void writeLayoutPdf(const QString& path, const QList<Line>& first, int pages = 1)
{
    QPdfWriter writer(path);
    // Page size, margins and resolution are set before the painter starts. QPdfWriter applies a
    // page layout changed during painting from the next page on, which would leave page 1 with the
    // default size.
    writer.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (const Line& line : first) {
        painter.setFont(fontOf(line));
        painter.setPen(line.color);
        painter.drawText(line.origin, line.text);
    }
    // Starts at 2 because the writer already has page 1 open. newPage() comes before the drawing,
    // so no blank page is left at the end.
    for (int page = 2; page <= pages; ++page) {
        writer.newPage();
        // fontOf reads neither text nor origin, so both stay empty here.
        painter.setFont(fontOf({u""_s, u"DejaVu Sans"_s, 12, false, false, Qt::black, {}}));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(20, 40), u"Page %1"_s.arg(page));
    }
    painter.end();
}

// The three lines differ in size, weight, slant or colour, so each becomes a run of its own. Tests
// rely on the count of three and on the order, since they compare by index.
const QList<Line>& typeSpecimen()
{
    static const QList<Line> lines{
        {u"Headline"_s, u"DejaVu Sans"_s, 36, false, false, QColor(0, 0, 0), QPointF(40, 60)},
        {u"Subhead"_s, u"DejaVu Sans"_s, 24, true, false, QColor(0x1A, 0x1A, 0x1A), QPointF(40, 120)},
        {u"Body copy"_s, u"DejaVu Sans"_s, 10, false, true, kBrandBlue, QPointF(200, 250)},
    };
    return lines;
}

// One page written by hand with the given boxes and a line of
// Helvetica: what a writing library would refuse to make.
QByteArray onePagePdf(const QByteArray& mediaBox, const QByteArray& cropBox)
{
    // PDF coordinates count from the bottom left. The text starts 10 points in, which on a page
    // 100 points wide gives a frame whose left edge is 0.1.
    const QByteArray content = "BT /F1 12 Tf 10 50 Td (Hello there) Tj ET";
    // References such as "4 0 R" count these entries from 1, so an entry cannot be moved or
    // inserted without renumbering them.
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "]" +
            (cropBox.isEmpty() ? QByteArray() : " /CropBox [" + cropBox + "]") +
            " /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    return test::handWrittenPdf(objects);
}

QByteArray pngBytes(QSize size, const QString& text = {})
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (!text.isEmpty()) {
        QPainter painter(&picture);
        QFont font(u"DejaVu Sans"_s);
        // The letters are a third of the picture's height: 100 pixels in a picture 300 high.
        font.setPixelSize(size.height() / 3);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(picture.rect(), Qt::AlignCenter, text);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class LayoutReadingTest : public test::TempFolderTest {
protected:
    // Turns a local path into the URL that readLayout takes. Limits left out are those of a
    // default-built RunLimits, which the test of too much shown text depends on.
    std::optional<Layout> read(const QString& path, const CancelFlag* cancel = nullptr, RunLimits limits = {})
    {
        return readLayout(fileURL(path), cancel, limits);
    }
};

TEST_F(LayoutReadingTest, RunsCarryTheFontSizeColourAndPlaceTheyWereDrawnWith)
{
    const QString path = temp / u"specimen.pdf"_s;
    QList<Line> lines = typeSpecimen();
    // A number alone is no text to judge type by.
    lines.append({u"2026 / 12"_s, u"DejaVu Sans"_s, 10, false, false, QColor(0xE3, 0x06, 0x13), QPointF(40, 280)});
    writeLayoutPdf(path, lines);

    const std::optional<Layout> layout = read(path);
    ASSERT_TRUE(layout);
    // An assertion, not an expectation, because the loop below indexes three runs. Four lines were
    // drawn; the one without letters gives no run.
    ASSERT_EQ(layout->runs.size(), 3);
    EXPECT_TRUE(layout->pages.isEmpty());
    EXPECT_TRUE(layout->boxes.isEmpty());
    EXPECT_DOUBLE_EQ(layout->width, kPageWidth);
    EXPECT_DOUBLE_EQ(layout->height, kPageHeight);

    const QList<QString> fonts{u"DejaVuSans"_s, u"DejaVuSans-Bold"_s, u"DejaVuSans-Oblique"_s};
    const QList<QString> colors{u"#000000"_s, u"#1A1A1A"_s, u"#0055A4"_s};
    for (qsizetype index = 0; index < 3; ++index) {
        SCOPED_TRACE(lines[index].text.toStdString());
        const TextRun& run = layout->runs[index];
        const Line& line = lines[index];
        EXPECT_EQ(run.text, line.text);
        // The writer embeds a subset, whose tag is kept.
        EXPECT_TRUE(run.font.endsWith(fonts[index])) << run.font.toStdString();
        EXPECT_NEAR(run.size, line.pixels, 0.01);
        EXPECT_EQ(run.color, colors[index]);
        // A frame is the font's line box and not the ink of the letters: it runs from the ascent
        // above the baseline to the descent below it.
        const QFontMetricsF metrics(fontOf(line));
        // "Body copy" starts at 200 of 400 points, so its left edge is 0.5. The tolerance of 0.01
        // is 4 points across and 3 points down.
        EXPECT_NEAR(run.frame.left(), line.origin.x() / kPageWidth, 0.01);
        EXPECT_NEAR(run.frame.width(), metrics.horizontalAdvance(line.text) / kPageWidth, 0.01);
        EXPECT_NEAR(run.frame.top(), (line.origin.y() - metrics.ascent()) / kPageHeight, 0.01);
        EXPECT_NEAR(run.frame.bottom(), (line.origin.y() + metrics.descent()) / kPageHeight, 0.01);
    }
}

TEST_F(LayoutReadingTest, TheFirstTwentyPagesAreReadAndPageOneIsDrawnAbout1100PixelsLong)
{
    const QString path = temp / u"long.pdf"_s;
    writeLayoutPdf(path, typeSpecimen(), 30);

    const std::optional<Layout> layout = read(path);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->runs.size(), 3);
    // Page 1 is kept in runs, so the twenty pages read leave 19 lists, for pages 2 to 20. The last
    // ten of the thirty pages are absent.
    ASSERT_EQ(layout->pages.size(), 19);
    ASSERT_EQ(layout->pages.front().size(), 1);
    // value(0) gives a default run when a list is empty, so a wrong reading fails the comparison
    // instead of indexing past the end.
    EXPECT_EQ(layout->pages.front().value(0).text, u"Page 2"_s);
    EXPECT_EQ(layout->pages.back().value(0).text, u"Page 20"_s);
    EXPECT_EQ(layout->image.size(), QSize(1100, 825));
}

TEST_F(LayoutReadingTest, ThePdfRouteIsTakenByTheNameInAnyCase)
{
    for (const QString& name : {u"POSTER.PDF"_s, u"x.AI"_s, u"artwork.ai"_s}) {
        SCOPED_TRACE(name.toStdString());
        writeLayoutPdf(temp / name, typeSpecimen());
        const std::optional<Layout> layout = read(temp / name);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->runs.size(), 3);
        EXPECT_DOUBLE_EQ(layout->width, kPageWidth);
    }
    // A PDF under another name is no layout of text runs: it is no picture
    // either.
    writeLayoutPdf(temp / u"poster.txt"_s, typeSpecimen());
    EXPECT_FALSE(read(temp / u"poster.txt"_s));
}

TEST_F(LayoutReadingTest, APictureIsReadAsItsThumbnailWhateverItsName)
{
    // The bytes are a PNG under a PDF name: the name picks the PDF route first, but contents that
    // are no PDF are still read as a picture.
    temp.file(u"fake.pdf"_s, pngBytes(QSize(300, 200)));
    temp.file(u"large.png"_s, pngBytes(QSize(2200, 1000)));

    const std::optional<Layout> fake = read(temp / u"fake.pdf"_s);
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->runs.isEmpty());
    EXPECT_TRUE(fake->pages.isEmpty());
    EXPECT_EQ(fake->image.size(), QSize(300, 200));
    // For a picture, width and height are pixels of the decoded image, where for a PDF they are
    // points.
    EXPECT_DOUBLE_EQ(fake->width, 300);
    EXPECT_DOUBLE_EQ(fake->height, 200);

    // Never decoded larger than 1100 pixels on the longer side.
    const std::optional<Layout> large = read(temp / u"large.png"_s);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->image.size(), QSize(1100, 500));
    // The size reported is that after shrinking: 2200 × 1000 is halved to 1100 × 500.
    EXPECT_DOUBLE_EQ(large->width, 1100);
}

TEST_F(LayoutReadingTest, WhatIsNeitherAPdfNorAPictureGivesNoReading)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage(64, 64, QImage::Format_RGB32).save(&buffer, "JPEG");
    }
    temp.file(u"notes.txt"_s, "brand notes, not a picture\n");
    // Keeps the opening bytes of a real JPEG, so the file starts like a picture, and fills the
    // rest with bytes that do not decode.
    temp.file(u"damaged.jpg"_s, jpeg.first(20) + QByteArray(400, '\x5A'));
    temp.file(u"empty.pdf"_s, {});
    // Opening a pipe for reading normally blocks until something writes to it, so a reader that
    // opened this file like any other would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(nativePath(temp / u"pipe.pdf"_s).constData(), 0600), 0);
    for (const QString& name : {u"notes.txt"_s, u"damaged.jpg"_s, u"empty.pdf"_s, u"pipe.pdf"_s, u"missing.png"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(read(temp / name));
    }
}

TEST_F(LayoutReadingTest, APageWithoutAWideCropBoxHasNoRunsAndAOnePointPageIsDrawnAt288Dpi)
{
    // The crop box, 0 points wide, decides the size over a media box of 200 × 100. Places are
    // fractions of the width, which a width of 0 cannot give, so the layout comes back without
    // runs.
    temp.file(u"zero.pdf"_s, onePagePdf("0 0 200 100", "0 0 0 100"));
    temp.file(u"point.pdf"_s, onePagePdf("0 0 1 1", {}));
    temp.file(u"small.pdf"_s, onePagePdf("0 0 100 50", {}));

    const std::optional<Layout> zero = read(temp / u"zero.pdf"_s);
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->runs.isEmpty());
    EXPECT_DOUBLE_EQ(zero->width, 0);

    const std::optional<Layout> point = read(temp / u"point.pdf"_s);
    ASSERT_TRUE(point);
    // One point at four pixels a point, or 288 dpi, is 4 × 4 pixels. Reaching 1100 pixels would
    // take 1100 pixels a point.
    EXPECT_EQ(point->image.size(), QSize(4, 4));

    // A small page is drawn at no more than four pixels a point.
    const std::optional<Layout> small = read(temp / u"small.pdf"_s);
    ASSERT_TRUE(small);
    // 100 × 50 points times four. The limit on scale wins over the aim of 1100 pixels, which would
    // need eleven pixels a point.
    EXPECT_EQ(small->image.size(), QSize(400, 200));
    ASSERT_EQ(small->runs.size(), 1);
    EXPECT_EQ(small->runs[0].text, u"Hello there"_s);
    // The font is named but not embedded, so its name has no subset tag and is compared whole,
    // unlike the names from QPdfWriter.
    EXPECT_EQ(small->runs[0].font, u"Helvetica"_s);
    EXPECT_NEAR(small->runs[0].frame.left(), 10.0 / 100, 0.01);
}

TEST_F(LayoutReadingTest, TheRunStepTrimsAndSkipsRunsWithoutLettersFontOrPlace)
{
    // Characters in points on a 100 × 50 point crop box, 10 points apart.
    const QString characters = u" a 12.\nxé"_s;
    // Characters and boxes are parallel lists, so each character needs a box even where it has no
    // place. Here the indices are: 1 for "a", 3 to 5 for "12.", 6 for the line break, 7 and 8 for
    // "xé".
    PageText page;
    page.characters = characters.toUcs4();
    for (qsizetype index = 0; index < page.characters.size(); ++index)
        page.boxes.append(page.characters[index] == U'\n' ? QRectF() : QRectF(index * 10, 5, 8, 10));
    page.width = 100;
    page.height = 50;
    const std::optional<QString> red = u"#E30613"_s;

    struct Case {
        const char* what;
        // Starts with the first and last character index, both included: {0, 2} covers " a ".
        RunAttributes attributes;
        // Empty when collectRun must append nothing.
        std::optional<TextRun> run;
    };
    // The letter "a" at index 1 has its box at x 10, y 5, 8 wide and 10 high; over 100 × 50 points
    // that is 0.1, 0.1, 0.08 and 0.2. "xé" runs from 70 to 88 points, so it starts at 0.7 and is
    // 0.18 wide. A last index of 40 is cut back to the last character, 8.
    const QList<Case> cases{
        {"spaces around one letter", {0, 2, u"Arial"_s, 12, red},
         TextRun{u"a"_s, u"Arial"_s, 12, red, QRectF(0.1, 0.1, 0.08, 0.2)}},
        {"digits and punctuation", {3, 5, u"Arial"_s, 12, red}, std::nullopt},
        {"no font", {0, 2, u""_s, 12, red}, std::nullopt},
        {"across a line break", {7, 8, u"Arial"_s, 9, std::nullopt},
         TextRun{u"xé"_s, u"Arial"_s, 9, std::nullopt, QRectF(0.7, 0.1, 0.18, 0.2)}},
        {"beyond the page's characters", {7, 40, u"Arial"_s, 9, std::nullopt},
         TextRun{u"xé"_s, u"Arial"_s, 9, std::nullopt, QRectF(0.7, 0.1, 0.18, 0.2)}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // collectRun appends to the list it is given, so each case starts with an empty one.
        QList<TextRun> runs;
        collectRun(item.attributes, page, runs);
        ASSERT_EQ(runs.size(), item.run ? 1 : 0);
        if (item.run) {
            EXPECT_EQ(runs[0].text, item.run->text);
            EXPECT_EQ(runs[0].color, item.run->color);
            EXPECT_NEAR(runs[0].frame.x(), item.run->frame.x(), 1e-9);
            EXPECT_NEAR(runs[0].frame.y(), item.run->frame.y(), 1e-9);
            EXPECT_NEAR(runs[0].frame.width(), item.run->frame.width(), 1e-9);
            EXPECT_NEAR(runs[0].frame.height(), item.run->frame.height(), 1e-9);
        }
    }

    // A run whose characters have no box has no place on the page.
    PageText unplaced = page;
    // fill() keeps the length of the list, so the boxes still match the characters and only their
    // places are gone.
    unplaced.boxes.fill(QRectF());
    QList<TextRun> runs;
    collectRun({0, 2, u"Arial"_s, 12, red}, unplaced, runs);
    EXPECT_TRUE(runs.isEmpty());
}

TEST(LayoutColourTest, ComponentsAreRoundedHalfAwayFromZero)
{
    struct Case {
        double red, green, blue;
        QString hex;
    };
    // 0.5 × 255 is 127.5 and gives 128, or 80 in hex. The last row sits around the halves: 0.499
    // falls to 00, 1.5 rises to 02 and 254.5 to FF, where rounding halves to even would give FE.
    const QList<Case> cases{
        {0.5, 0.5, 0.5, u"#808080"_s},
        {0, 0, 0, u"#000000"_s},
        {1, 1, 1, u"#FFFFFF"_s},
        {0x1A / 255.0, 0x55 / 255.0, 0xA4 / 255.0, u"#1A55A4"_s},
        {0.499 / 255, 1.5 / 255, 254.5 / 255, u"#0002FF"_s},
    };
    for (const Case& item : cases)
        EXPECT_EQ(hex(item.red, item.green, item.blue), item.hex);
}

TEST_F(LayoutReadingTest, TextBoxesKeepRecognisedLinesOfTwoLetters)
{
    temp.file(u"ab.png"_s, pngBytes(QSize(600, 300), u"ab"_s));
    // The recogniser reads a lone "a1" as "al", two letters; "b2" it reads
    // as it stands.
    temp.file(u"b2.png"_s, pngBytes(QSize(600, 300), u"b2"_s));

    const std::optional<Layout> letters = read(temp / u"ab.png"_s);
    ASSERT_TRUE(letters);
    ASSERT_EQ(letters->boxes.size(), 1);
    // Boxes are fractions of the picture, so text drawn in the centre has its middle near 0.5. The
    // tolerance allows 30 pixels across and 15 down.
    EXPECT_NEAR(letters->boxes[0].center().x(), 0.5, 0.05);
    EXPECT_NEAR(letters->boxes[0].center().y(), 0.5, 0.05);

    const std::optional<Layout> mixed = read(temp / u"b2.png"_s);
    ASSERT_TRUE(mixed);
    // "b2" holds one letter, one short of the two a line needs, so it is recognised but gives no
    // box.
    EXPECT_TRUE(mixed->boxes.isEmpty());
}

// A page of many one-letter runs: every letter in the other colour from
// its neighbour, so that each is a run of its own.
void writeManyRunsPdf(const QString& path, int pages, int perPage)
{
    // Letters a narrow space apart form lines of words, as text does: the
    // library's layout of scattered words takes time growing with their
    // square. A word has one colour.
    constexpr int kColumns = 250;
    constexpr double kPitch = 4;
    constexpr double kLeading = 6;
    QPdfWriter writer(path);
    // Adds one row to those needed, so the last baseline stays on the page: 25,000 letters fill
    // 100 rows of 250, and the page is 1000 × 606 points.
    writer.setPageSize(QPageSize(QSizeF(kColumns * kPitch, (perPage / kColumns + 1) * kLeading), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(4);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int index = 0; index < perPage; ++index) {
            // The colour follows the running index and not the column, so it also changes from the
            // end of one row to the start of the next.
            painter.setPen(index % 2 ? Qt::red : Qt::black);
            // The index is split into column and row: letter 0 has its baseline at (0, 5), letter
            // 250 starts the second row at (0, 11).
            painter.drawText(QPointF(index % kColumns * kPitch, index / kColumns * kLeading + 5), u"x"_s);
        }
    }
    painter.end();
}

TEST_F(LayoutReadingTest, RunsStopAtThePageAndDocumentLimits)
{
    const QString path = temp / u"crowded.pdf"_s;
    writeManyRunsPdf(path, 2, 25'000);

    // Lines of letters lay out quickly: the bound of shown text is lifted
    // so that the runs reach their own limits.
    constexpr qint64 kAnyText = std::numeric_limits<qint64>::max();
    // The limits are, in order, runs per page, runs per document and shown text. Each page has
    // 25,000 runs and is cut at 20,000; the sum of 40,000 stays below the document limit.
    const std::optional<Layout> layout = read(path, nullptr, RunLimits{20'000, 100'000, kAnyText});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->runs.size(), 20'000);
    ASSERT_EQ(layout->pages.size(), 1);
    EXPECT_EQ(layout->pages[0].size(), 20'000);
    EXPECT_EQ(layout->runs.front().text, u"x"_s);

    // Page 1 uses 20,000 of the 30,000 runs allowed in the document, which leaves 10,000 for page
    // 2, below its own page limit.
    const std::optional<Layout> capped = read(path, nullptr, RunLimits{20'000, 30'000, kAnyText});
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->runs.size(), 20'000);
    ASSERT_EQ(capped->pages.size(), 1);
    EXPECT_EQ(capped->pages[0].size(), 10'000);
}

// A page of `count` letters in one font, each line of 200 set wide apart
// by character spacing: every letter a word of its own.
QByteArray scatteredPdf(int count)
{
    // "6 Tc" adds 6 points after each letter of a 4 point font, wide enough to part the letters
    // into words.
    QByteArray content = "BT /F1 4 Tf 6 Tc 0 2000 Td";
    for (int line = 0; line < count / 200; ++line)
        content += " 0 -8 Td (" + QByteArray(200, 'x') + ") Tj";
    content += " ET";
    return test::handWrittenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2000 2010] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

TEST_F(LayoutReadingTest, APageThatCanShowTooMuchTextIsNotLaidOut)
{
    // 45,000 scattered words would take the library minutes to lay out.
    temp.file(u"scattered.pdf"_s, scatteredPdf(45'000));
    temp.file(u"sparse.pdf"_s, scatteredPdf(400));

    const std::optional<Layout> scattered = read(temp / u"scattered.pdf"_s);
    ASSERT_TRUE(scattered);
    // Too much shown text costs the page its runs and nothing else: its size and its image are
    // still read.
    EXPECT_TRUE(scattered->runs.isEmpty());
    EXPECT_DOUBLE_EQ(scattered->width, 2000);
    EXPECT_FALSE(scattered->image.isNull());

    const std::optional<Layout> sparse = read(temp / u"sparse.pdf"_s);
    ASSERT_TRUE(sparse);
    // One font and colour throughout: one run of every letter.
    ASSERT_EQ(sparse->runs.size(), 1);
    // The run covers both lines of 200 letters. Counting the "x" leaves out whatever separators
    // the library puts between words and lines.
    EXPECT_EQ(sparse->runs[0].text.count(u'x'), 400);
}

TEST(LayoutShownTextTest, ShownTextIsBoundByTheStringsAndTheFormsDrawn)
{
    test::TempFolder temp;
    // Page 1 draws a form of 3 bytes three times beside 2 bytes of its own
    // and an inline picture whose bytes look like a string; page 2 draws a
    // form that draws itself.
    const QByteArray first = "q BI /W 1 /H 1 /BPC 8 /CS /G ID (EI Q /Fm Do /Fm Do BT (ab) Tj ET /Fm Do";
    const QByteArray form = "BT (xyz) Tj ET";
    const QByteArray second = "/Loop Do";
    const QByteArray loop = "/Loop Do BT <4142> Tj ET";
    const auto stream = [](const QByteArray& dictionary, const QByteArray& content) {
        return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
               "\nendstream";
    };
    // Page 1 has no resources of its own and finds /Fm through the page tree node above it, so the
    // count depends on inherited resources. Page 2 names /Loop itself.
    temp.file(u"forms.pdf"_s, test::handWrittenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 /Resources << /XObject << /Fm 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        stream({}, first),
        stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", form),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 7 0 R "
        "/Resources << /XObject << /Loop 8 0 R >> >> >>",
        stream({}, second),
        stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Loop 8 0 R >> >>", loop),
    }));
    const std::optional<QList<qint64>> bounds = PdfContent::shownGlyphBounds(nativePath(temp / u"forms.pdf"_s), 20);
    ASSERT_TRUE(bounds);
    ASSERT_EQ(bounds->size(), 2);
    // Three drawings of the 3 byte form and 2 bytes of the page's own: 3 × 3 + 2 = 11.
    EXPECT_EQ(bounds->at(0), 11);
    // A form that draws itself has no finite count. Its page gets a very large bound, which a
    // limit on shown text then refuses, instead of an endless walk.
    EXPECT_GT(bounds->at(1), 1'000'000'000);
    // The second argument is the number of pages to look at, so the page with the loop is left out
    // here.
    EXPECT_EQ(PdfContent::shownGlyphBounds(nativePath(temp / u"forms.pdf"_s), 1)->size(), 1);
    EXPECT_FALSE(PdfContent::shownGlyphBounds(nativePath(temp.file(u"no.pdf"_s, "not a pdf")), 20));
}

TEST_F(LayoutReadingTest, ACancelledReadingStopsBetweenPages)
{
    const QString path = temp / u"long.pdf"_s;
    writeLayoutPdf(path, typeSpecimen(), 30);
    CancelFlag cancel;
    // Set before the reading starts, yet page 1 is still read whole; the flag takes effect before
    // page 2. The outcome looks like that of a one-page document, so a caller must ask the flag
    // itself to tell the two apart.
    cancel.cancel();

    const std::optional<Layout> layout = read(path, &cancel);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->runs.size(), 3);
    EXPECT_TRUE(layout->pages.isEmpty());
}

} // namespace
} // namespace tarnwick::BrandCheck
