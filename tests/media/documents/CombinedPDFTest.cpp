/*
 * Combines real picture files into a PDF in a temporary folder and reads the result back with
 * Poppler, which gives page sizes and rendered pixels. Page size must follow each picture's pixels
 * and resolution, and an SVG must stay free of bitmaps. The failure cases check two things
 * together: which error is thrown, and that the folder holds the same entries as before the call.
 */
#include "media/documents/CombinedPDF.h"

#include "media/documents/ConvertError.h"
#include "media/documents/pdf/PDFImageAreas.h"
#include "media/images/ImageConvert.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

class CombinedPDFTest : public test::TempFolderTest {
protected:
    // A picture file of `size` in `color`, stating `dpi` when given.
    QUrl picture(const QString& name, QSize size, std::optional<double> dpi, QColor color = Qt::darkCyan) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        // The format is taken from the text after the last dot and used unchecked, so `name` must
        // end in a known picture extension.
        const std::optional<ImageFormat> format = ImageFormat::fromExtension(name.section(u'.', -1));
        return fileURL(temp.file(name, ImageConvert::encode(image, *format, dpi, name, 0.9)));
    }

    QList<QSizeF> pageSizes(const QString& pdf) const
    {
        // The expectation does not stop the function when the PDF cannot be loaded, so the loop
        // tests the pointer again and an empty list is returned.
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
        EXPECT_TRUE(document) << pdf.toStdString();
        QList<QSizeF> sizes;
        for (int index = 0; document && index < document->numPages(); ++index)
            sizes.append(document->page(index)->pageSizeF());
        return sizes;
    }

    QStringList entries() const
    {
        // Hidden entries are listed as well, so a temporary file with a dot name left beside the
        // output would fail the comparison.
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

void expectNear(QColor actual, QColor expected)
{
    // Two steps of 255 in each channel leave room for rounding when the page is rendered.
    EXPECT_NEAR(actual.red(), expected.red(), 2);
    EXPECT_NEAR(actual.green(), expected.green(), 2);
    EXPECT_NEAR(actual.blue(), expected.blue(), 2);
}

void expectSize(QSizeF actual, QSizeF expected, const char* label)
{
    // The writer gives page sizes in whole points.
    EXPECT_NEAR(actual.width(), expected.width(), 0.5) << label;
    EXPECT_NEAR(actual.height(), expected.height(), 0.5) << label;
}

TEST_F(CombinedPDFTest, EveryPictureIsAPageOfItsOwnSizeAtItsOwnResolutionInTheOrderGiven)
{
    // A side in points is pixels x 72 / dpi: 2480 x 72 / 300 = 595.2 and 300 x 72 / 150 = 144.
    // Without a stated resolution a pixel counts as one point.
    const QList<QUrl> pictures{
        picture(u"scan.png"_s, {2480, 3508}, 300),
        picture(u"plain.png"_s, {640, 480}, std::nullopt),
        picture(u"photo.jpg"_s, {300, 150}, 150),
    };
    const QString output = temp / u"album.pdf"_s;
    combineToPDF(pictures, fileURL(output));
    const QList<QSizeF> sizes = pageSizes(output);
    // Stops the test here, because the next lines index into the list.
    ASSERT_EQ(sizes.size(), 3);
    expectSize(sizes[0], {595.2, 841.92}, "A4 from 300 dpi");
    expectSize(sizes[1], {640, 480}, "a point a pixel");
    expectSize(sizes[2], {144, 72}, "150 dpi");

    // The picture fills its page.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(output);
    // At 72 dpi a point is a pixel. Index 1 is the second picture, the one without a resolution;
    // it is checked close to two opposite corners, where a margin or a wrong scale would show.
    const QImage drawn = document->page(1)->renderToImage(72, 72);
    expectNear(drawn.pixelColor(2, 2), QColor(Qt::darkCyan));
    expectNear(drawn.pixelColor(drawn.width() - 3, drawn.height() - 3), QColor(Qt::darkCyan));
}

TEST_F(CombinedPDFTest, AnSvgIsPlacedAsVectorShapesAtItsOwnSize)
{
    const QString svg = temp.file(u"logo.svg"_s, R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
        <rect x="0" y="0" width="200" height="100" fill="#c00000"/>
        <text x="20" y="60" font-family="DejaVu Sans" font-size="30" fill="#ffffff">Vector</text></svg>)");
    const QString output = temp / u"logo.pdf"_s;
    // The bitmap goes first as a counter-check for the drawing on the second page.
    combineToPDF({picture(u"first.png"_s, {100, 100}, std::nullopt), fileURL(svg)}, fileURL(output));
    const QList<QSizeF> sizes = pageSizes(output);
    ASSERT_EQ(sizes.size(), 2);
    expectSize(sizes[1], {200, 100}, "the drawing's own size");
    // The bitmap page draws a picture over the whole page, the drawing's
    // page none at all.
    EXPECT_EQ(PDFImageAreas::areas(fileURL(output), 0), QList<QRectF>{QRectF(0, 0, 1, 1)});
    // An empty list alone could also mean that areas() finds nothing anywhere; the full-page area
    // on the bitmap page rules that out.
    EXPECT_TRUE(PDFImageAreas::areas(fileURL(output), 1).isEmpty());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(output);
    const QImage drawn = document->page(1)->renderToImage(72, 72);
    // The pixel lies inside the rectangle but left of the text, which starts at x 20, so it must
    // show the fill colour.
    expectNear(drawn.pixelColor(5, 5), QColor(0xc0, 0, 0));
}

TEST_F(CombinedPDFTest, NoPicturesOrAnUnreadableOneLeaveNoPdf)
{
    try {
        combineToPDF({}, fileURL(temp / u"album.pdf"_s));
        ADD_FAILURE() << "an empty list made a PDF";
    } catch (const ConvertError& error) {
        // An empty list is refused with the document converter's own error, and the message starts
        // with the output's name, as there is no source to name.
        EXPECT_EQ(error.reason(), ConvertError::Reason::failed);
        EXPECT_STREQ(error.what(), "album.pdf: no images");
    }

    const QUrl broken = fileURL(temp.file(u"third.png"_s, "no picture in here"));
    try {
        // The unreadable picture comes last, so two good ones precede it and a PDF may already be
        // under way when the failure comes. The error is the picture converter's type, passed on
        // unchanged, and it names the picture at fault.
        combineToPDF({picture(u"a.png"_s, {10, 10}, 72), picture(u"b.png"_s, {20, 20}, 72), broken},
                     fileURL(temp / u"album.pdf"_s));
        ADD_FAILURE() << "an unreadable picture was placed";
    } catch (const ImageConvert::ConvertError& error) {
        EXPECT_EQ(error.reason(), ImageConvert::ConvertError::Reason::unreadable);
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"third.png"_s)) << error.what();
    }
    // Covers both attempts above: neither album.pdf nor a partial file may remain.
    EXPECT_EQ(entries(), (QStringList{u"a.png"_s, u"b.png"_s, u"third.png"_s}));
}

TEST_F(CombinedPDFTest, AnExistingFileAtTheOutputIsNeverReplaced)
{
    const QString output = temp.file(u"album.pdf"_s, "somebody else's");
    try {
        combineToPDF({picture(u"a.png"_s, {10, 10}, 72)}, fileURL(output));
        ADD_FAILURE() << "the output was replaced";
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "album.pdf: cannot create PDF");
    }
    // The error alone would not show that the old content survived, so the file is read back.
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "somebody else's");
    EXPECT_EQ(entries(), (QStringList{u"a.png"_s, u"album.pdf"_s}));
}

} // namespace
} // namespace tarnwick::DocumentConvert
