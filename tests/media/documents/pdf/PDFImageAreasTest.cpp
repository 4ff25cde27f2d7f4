/*
 * Checks where pictures lie on PDF pages, how many bytes the pictures of a file occupy and how
 * pages are drawn to pixels. The area and byte tests write a PDF object by object, save it in the
 * temporary folder and pass its URL on; the drawing tests load a document with Poppler and hand
 * over single pages. Areas are shares of the page measured from the top left, while PDF content
 * counts points from the bottom left, so expected values turn the vertical axis round.
 */
#include "media/documents/pdf/PDFImageAreas.h"

#include "media/documents/HandWrittenPdf.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <poppler-qt6.h>

#include <QColor>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace tarnwick::PDFImageAreas {
namespace {

using test::HandWrittenPdf;

void expectRects(const QList<QRectF>& found, const QList<QRectF>& expected, const char* label)
{
    // The size check must be fatal, since the loop indexes both lists. It ends only this helper,
    // so a caller's table goes on with its next case.
    ASSERT_EQ(found.size(), expected.size()) << label;
    for (qsizetype index = 0; index < found.size(); ++index) {
        const QRectF& a = found.at(index);
        const QRectF& b = expected.at(index);
        EXPECT_NEAR(a.x(), b.x(), 1e-9) << label << " #" << index;
        EXPECT_NEAR(a.y(), b.y(), 1e-9) << label << " #" << index;
        EXPECT_NEAR(a.width(), b.width(), 1e-9) << label << " #" << index;
        EXPECT_NEAR(a.height(), b.height(), 1e-9) << label << " #" << index;
    }
}

class PDFImageAreasTest : public test::TempFolderTest {
protected:
    QUrl save(const QByteArray& bytes, const QString& name = u"areas.pdf"_s) const
    {
        return fileURL(temp.file(name, bytes));
    }

    // One 600 × 800 page drawing `content` with a picture /Im, a stencil
    // mask /Mask and a form /Fm of `formMatrix` drawing /Im through
    // "600 0 0 800 0 0 cm" (its own resources only when `formResources`).
    QList<QRectF> onePage(const QByteArray& content, const QByteArray& extra = {},
                          const QByteArray& formMatrix = "/Matrix [0.5 0 0 0.5 0 0]", bool formResources = true) const
    {
        // Objects are added in the order they are needed: the form's resources name the picture by
        // its object number, so the picture has to exist first.
        HandWrittenPdf pdf;
        const int image = pdf.addImage();
        const int mask = pdf.addImage("/ImageMask true");
        const QByteArray imageRef = QByteArray::number(image) + " 0 R";
        // The form's content scales the unit square to the full 600 × 800 and its Matrix then
        // halves that, so by default the picture covers 300 × 400 points in the lower left corner.
        const int form = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 600 800] " + formMatrix
                                           + (formResources ? " /Resources << /XObject << /Im " + imageRef + " >> >>"
                                                            : QByteArray()),
                                       "600 0 0 800 0 0 cm /Im Do");
        const QByteArray bytes = pdf.document({{content,
                                                "/Im " + imageRef + " /Mask " + QByteArray::number(mask)
                                                    + " 0 R /Fm " + QByteArray::number(form) + " 0 R",
                                                extra}});
        return areas(save(bytes), 0);
    }
};

TEST_F(PDFImageAreasTest, PicturesAreFoundWhereTheMatrixPutsThemAsSharesOfThePageFromTheTopLeft)
{
    // A picture is the unit square sent through the matrix. In "placed" it spans 600 to 700 points
    // upwards, so its top is (800 - 700) / 800 = 0.125 from the page's top. In the multiplied case
    // 100 × 50 at (10, 20) is doubled to 200 × 100 at (20, 40), which puts the top at 140 points.
    // The middle Do of the duplicates runs after Q with no scaling left, and so covers a single
    // point in the lower left corner.
    const struct {
        const char* label;
        QByteArray content;
        QList<QRectF> expected;
    } cases[] = {
        {"placed", "200 0 0 100 50 600 cm /Im Do", {{50.0 / 600, 0.125, 200.0 / 600, 0.125}}},
        {"partly off the page is cut",
         "q 200 0 0 100 500 750 cm /Im Do Q",
         {{500.0 / 600, 0, 100.0 / 600, 50.0 / 800}}},
        {"wholly off the page is dropped", "q 100 0 0 100 700 0 cm /Im Do Q", {}},
        {"a stencil mask is no picture", "600 0 0 800 0 0 cm /Mask Do", {}},
        {"Q restores the matrix saved by q", "q 200 0 0 100 50 600 cm Q 600 0 0 800 0 0 cm /Im Do", {{0, 0, 1, 1}}},
        {"matrices multiply, the operand first",
         "2 0 0 2 0 0 cm 100 0 0 50 10 20 cm /Im Do",
         {{20.0 / 600, 1 - 140.0 / 800, 200.0 / 600, 100.0 / 800}}},
        {"a cm with a non-number changes nothing", "1 0 0 /X 0 0 cm 300 0 0 400 0 0 cm /Im Do",
         {{0, 0.5, 0.5, 0.5}}},
        {"an unknown name draws nothing", "600 0 0 800 0 0 cm /Nothing Do", {}},
        {"duplicates stay in drawing order",
         "q 60 0 0 80 0 720 cm /Im Do Q /Im Do q 60 0 0 80 0 720 cm /Im Do Q",
         {{0, 0, 0.1, 0.1}, {0, 1 - 1.0 / 800, 1.0 / 600, 1.0 / 800}, {0, 0, 0.1, 0.1}}},
    };
    for (const auto& each : cases)
        expectRects(onePage(each.content), each.expected, each.label);
}

TEST_F(PDFImageAreasTest, AFormDrawsThroughItsMatrixAndTheMatrixBeforeItHoldsAgainAfterIt)
{
    // The picture drawn after the form fills the page, which it would not if the form's halving
    // matrix were still in force.
    expectRects(onePage("/Fm Do 600 0 0 800 0 0 cm /Im Do"), {{0, 0.5, 0.5, 0.5}, {0, 0, 1, 1}}, "half-size form");
    expectRects(onePage("/Fm Do", {}, "/Matrix [0.5 0 0 0.5 300]"), {{0, 0, 1, 1}},
                "a Matrix of five entries is the identity");
    // With the fourth entry read as 0 the picture has no height, and an empty area is not
    // reported.
    expectRects(onePage("/Fm Do", {}, "/Matrix [0.5 0 0 /Half 0 0]"), {}, "a non-number entry counts as 0");
    // The page's own resources do name /Im, but they are not lent to the form.
    expectRects(onePage("/Fm Do", {}, {}, false), {}, "a form without resources of its own is not entered");
}

TEST_F(PDFImageAreasTest, OnlyAnUnturnedPageIsScanned)
{
    // Whole turns in either direction, such as 360 or -720, leave the page upright and it is
    // scanned; quarter and half turns give no areas at all.
    const struct {
        QByteArray rotate;
        bool scanned;
    } cases[] = {{" /Rotate 90", false}, {" /Rotate -90", false}, {" /Rotate 180", false},
                 {" /Rotate 360", true},  {" /Rotate -720", true}, {{}, true}};
    for (const auto& each : cases)
        EXPECT_EQ(onePage("600 0 0 800 0 0 cm /Im Do", each.rotate).size(), each.scanned ? 1 : 0)
            << each.rotate.constData();
}

// A page drawing a form F1 that draws F2, … down to F`depth`, which draws
// the picture; with `pictureOnEveryLevel` every form draws it too. A form
// has the picture among its resources only where it draws it.
QByteArray nestedForms(int depth, bool pictureOnEveryLevel)
{
    HandWrittenPdf pdf;
    const QByteArray image = QByteArray::number(pdf.addImage()) + " 0 R";
    QByteArray inner;
    // Built from the innermost form outwards, because each form must name the object number of the
    // one it draws. After the loop `inner` refers to level 1, which the page knows as F1.
    for (int level = depth; level >= 1; --level) {
        // The innermost form draws the picture in either mode and has no /Next, which ends the
        // chain.
        const bool last = level == depth;
        const bool picture = pictureOnEveryLevel || last;
        const QByteArray content = (picture ? "/Im Do " : "") + QByteArray(last ? "" : "/Next Do");
        const int form = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources << /XObject << "
                                           + (picture ? "/Im " + image : QByteArray())
                                           + (last ? QByteArray() : " /Next " + inner) + " >> >>",
                                       content);
        inner = QByteArray::number(form) + " 0 R";
    }
    return pdf.document({{"600 0 0 800 0 0 cm /F1 Do", "/F1 " + inner}});
}

TEST_F(PDFImageAreasTest, FormsAreFollowedEightDeepForAreasAndFiveForBytes)
{
    // Nine forms each draw the picture, but the ninth is not entered, which leaves eight areas.
    // The next two lines put the picture in the innermost form only: found at depth 8, lost at
    // depth 9.
    EXPECT_EQ(areas(save(nestedForms(9, true)), 0).size(), 8);
    EXPECT_EQ(areas(save(nestedForms(8, false)), 0).size(), 1);
    EXPECT_EQ(areas(save(nestedForms(9, false)), 0).size(), 0);

    // The picture's stream is one byte long.
    EXPECT_EQ(imageBytes(save(nestedForms(5, false))), 1);
    // The byte count stops earlier than the areas do: a picture held only by the sixth form adds
    // nothing.
    EXPECT_EQ(imageBytes(save(nestedForms(6, false))), 0);
}

TEST_F(PDFImageAreasTest, EveryDistinctPictureCountsOnceWithItsMasksByItsStoredLength)
{
    HandWrittenPdf pdf;
    const QByteArray shared = QByteArray::number(pdf.addImage()) + " 0 R";
    const QByteArray mask = QByteArray::number(pdf.addImage("/ImageMask true")) + " 0 R";
    const int big = pdf.addStream("/Type /XObject /Subtype /Image /Width 10 /Height 10 /ColorSpace /DeviceGray "
                                  "/BitsPerComponent 8",
                                  QByteArray(100, '\x10'));
    QList<HandWrittenPdf::Page> pages;
    // Ten pages share one picture, which counts once. The mask is only listed in the resources of
    // the page at index 3 and not drawn there, yet it counts: being named is enough.
    for (int page = 0; page < 10; ++page)
        pages.append({"/Im Do", "/Im " + shared + (page == 3 ? " /M " + mask : QByteArray()), {}});
    pages.append({"/B Do", "/B " + QByteArray::number(big) + " 0 R", {}});
    // One byte each for the shared picture and the mask, and 100 for the big one.
    EXPECT_EQ(imageBytes(save(pdf.document(pages))), 1 + 1 + 100);
}

TEST_F(PDFImageAreasTest, WhatIsNoReadablePdfHasNoAreasAndNoBytes)
{
    const QByteArray whole = nestedForms(1, true);
    // Plain text, a PDF cut off after its first third and an empty file all have to give empty
    // results and not an error.
    for (const QByteArray& bytes : {QByteArray("not a pdf at all"), whole.left(whole.size() / 3), QByteArray()}) {
        const QUrl url = save(bytes, u"broken.pdf"_s);
        EXPECT_TRUE(areas(url, 0).isEmpty());
        EXPECT_EQ(imageBytes(url), 0);
    }
    EXPECT_TRUE(areas(save(whole), 1).isEmpty()) << "there is no second page";
    // A folder whose name ends in .pdf is no document either.
    EXPECT_EQ(imageBytes(fileURL(temp.folder(u"a folder.pdf"_s))), 0);
}

TEST_F(PDFImageAreasTest, APageWhoseContentUnpacksPastTheCapHasNoAreas)
{
    // 65 MiB of spaces deflate to about 65 KiB.
    const QByteArray content = QByteArray(65 << 20, ' ') + "600 0 0 800 0 0 cm /Im Do";
    // compressBound gives the largest size the packed data can take, so compress2 cannot run out
    // of room.
    QByteArray packed(qsizetype(compressBound(uLong(content.size()))), Qt::Uninitialized);
    // Read and written by compress2: it goes in as the room available and comes back as the bytes
    // used, to which the array is then cut.
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(content.constData()), uLong(content.size()), 9),
              Z_OK);
    packed.truncate(qsizetype(packedSize));

    HandWrittenPdf pdf;
    const int image = pdf.addImage();
    // The catalog and the page tree start out empty to reserve their numbers: the page names the
    // tree as its parent and the tree names the page as its kid, so one of them must be filled in
    // later through set().
    const int catalog = pdf.add({});
    const int tree = pdf.add({});
    const int stream = pdf.addStream("/Filter /FlateDecode", packed);
    const int page = pdf.add("<< /Type /Page /Parent " + QByteArray::number(tree) + " 0 R /MediaBox [0 0 600 800]"
                             " /Resources << /XObject << /Im " + QByteArray::number(image) + " 0 R >> >> /Contents "
                             + QByteArray::number(stream) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + QByteArray::number(page) + " 0 R] /Count 1 >>");
    // The content ends by drawing a picture over the whole page, so the empty result comes from
    // the size of the content and not from a lack of pictures.
    EXPECT_TRUE(areas(save(pdf.bytes(catalog)), 0).isEmpty());
}

TEST_F(PDFImageAreasTest, TheFirstPagesAreasAreEachPagesAsReadAlone)
{
    HandWrittenPdf pdf;
    const QByteArray image = "/Im " + QByteArray::number(pdf.addImage()) + " 0 R";
    // Four kinds of page: a placed picture, a page without resources, a turned page and one more
    // picture. The turned page must keep its place in the list with no areas, or the indexes of
    // later pages would shift.
    const QUrl url = save(pdf.document({{"200 0 0 100 50 600 cm /Im Do", image, {}},
                                        {"0 0 1 rg 0 0 600 800 re f", {}, {}},
                                        {"q 600 0 0 800 0 0 cm /Im Do Q", image, " /Rotate 90"},
                                        {"600 0 0 400 0 0 cm /Im Do", image, {}}}));
    const QList<QList<QRectF>> pages = firstPagesAreas(url, 3);
    ASSERT_EQ(pages.size(), 3) << "only the pages asked for";
    for (int index = 0; index < 3; ++index)
        expectRects(pages[index], areas(url, index), "page");
    expectRects(pages[0], {{50.0 / 600, 0.125, 200.0 / 600, 0.125}}, "placed");
    EXPECT_TRUE(pages[1].isEmpty()) << "a page without named objects";
    // Asking for more pages than there are gives one entry for each existing page.
    EXPECT_EQ(firstPagesAreas(url, 10).size(), 4);
    EXPECT_TRUE(firstPagesAreas(save("no PDF", u"broken.pdf"_s), 3).isEmpty());
}

TEST_F(PDFImageAreasTest, APartOfAPageIsDrawnAloneAsItsCropOfTheWholePage)
{
    HandWrittenPdf pdf;
    // The lower right quarter of the page is red and the upper left one blue. At 72 dpi a point is
    // a pixel, so the middle part of the page starts at pixel (150, 200) and measures 300 × 400.
    const QByteArray bytes = pdf.document({{"1 0 0 rg 300 0 300 400 re f 0 0 1 rg 0 400 300 400 re f", {}, {}}});
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    ASSERT_TRUE(document);
    const std::optional<QImage> whole = render(*document->page(0), 72, 60'000'000);
    const std::optional<QImage> part = renderPart(*document->page(0), 72, 60'000'000, QRectF(0.25, 0.25, 0.5, 0.5));
    ASSERT_TRUE(whole && part);
    EXPECT_EQ(part->size(), QSize(300, 400));
    EXPECT_EQ(*part, whole->copy(150, 200, 300, 400));
    // Pixel (10, 10) of the part is (160, 210) on the page, within the blue quarter; (290, 390) is
    // (440, 590), within the red one.
    EXPECT_EQ(part->pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(part->pixelColor(290, 390), QColor(Qt::red));

    // From 0.9 the part would reach 1.2; cut at 1 it keeps a tenth of each side, 60 × 80 pixels.
    const std::optional<QImage> edge = renderPart(*document->page(0), 72, 60'000'000, QRectF(0.9, 0.9, 0.3, 0.3));
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->size(), QSize(60, 80)) << "cut to the page";
    // Across, the part runs from 60.06 to 120.06, so pixels 60 up to 121 are taken, which makes
    // 61. Downwards 80.08 to 160.08 makes 81 in the same way.
    const std::optional<QImage> fractional =
        renderPart(*document->page(0), 72, 60'000'000, QRectF(0.1001, 0.1001, 0.1, 0.1));
    ASSERT_TRUE(fractional);
    EXPECT_EQ(fractional->size(), QSize(61, 81)) << "widened to whole pixels";
    // A part lying wholly beside the page has nothing to draw and gives no picture.
    EXPECT_FALSE(renderPart(*document->page(0), 72, 60'000'000, QRectF(1.2, 0, 0.1, 0.1)));
    // The budget applies to the whole page, not to the part: the part has half the height the
    // capped page would have, at the same scale.
    const std::optional<QImage> capped = renderPart(*document->page(0), 1200, 1'000'000, QRectF(0, 0, 1, 0.5));
    ASSERT_TRUE(capped);
    // The height must come out odd for this case to test the widening; for an even one, half of it
    // would be whole already.
    const QSize page = *pixelSize({600, 800}, 1200, 1'000'000);
    // Half of an odd height is widened to the whole pixel.
    ASSERT_EQ(page.height() % 2, 1);
    EXPECT_EQ(capped->size(), QSize(page.width(), (page.height() + 1) / 2));
}

TEST_F(PDFImageAreasTest, ThePixelSizeFollowsTheResolutionWithinTheBudget)
{
    // Pixels are points × dpi / 72: 612 × 300 / 72 = 2550. At 1200 dpi the letter page would be
    // 10200 × 13200, far over 40 million, so both sides shrink by the same factor. A fraction such
    // as 1190.56 becomes 1191, and a page of 0.2 points still gets one pixel. A side of zero or
    // less has no size.
    const struct {
        QSizeF points;
        double dpi;
        double budget;
        std::optional<QSize> expected;
    } cases[] = {
        {{612, 792}, 300, 40'000'000, QSize(2550, 3300)},
        {{612, 792}, 1200, 40'000'000, QSize(5560, 7195)},
        {{595.28, 841.89}, 144, 60'000'000, QSize(1191, 1684)},
        {{0.2, 0.2}, 72, 60'000'000, QSize(1, 1)},
        {{0, 792}, 300, 40'000'000, std::nullopt},
        {{612, -1}, 300, 40'000'000, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(pixelSize(each.points, each.dpi, each.budget), each.expected)
            << each.points.width() << " x " << each.points.height() << " at " << each.dpi;
}

TEST_F(PDFImageAreasTest, APageIsDrawnOpaqueOnWhiteAtItsPixelSizeAndTurnedAsItSays)
{
    // A red square in the top left corner of a 600 × 800 page turned a
    // quarter clockwise ends in the top right corner of an 800 × 600 picture.
    HandWrittenPdf pdf;
    const QByteArray bytes =
        pdf.document({{"1 0 0 rg 0 700 100 100 re f", {}, " /Rotate 90"}, {"0 0 1 rg 0 700 100 100 re f", {}, {}}});
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    ASSERT_TRUE(document);

    // Poppler numbers pages from 0, so this is the turned page; its 800 × 600 size already has the
    // sides exchanged.
    const std::optional<QImage> turned = render(*document->page(0), 72, 60'000'000);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), QSize(800, 600));
    EXPECT_FALSE(turned->hasAlphaChannel());
    EXPECT_EQ(turned->pixelColor(750, 50), QColor(Qt::red));
    EXPECT_EQ(turned->pixelColor(50, 50), QColor(Qt::white));

    // 800 points at 150 dpi are 1666.67 pixels, hence 1667. The blue square's 100 points are about
    // 208 pixels, so (100, 100) lies well inside it.
    const std::optional<QImage> upright = render(*document->page(1), 150, 60'000'000);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size(), QSize(1250, 1667));
    EXPECT_EQ(upright->pixelColor(100, 100), QColor(Qt::blue));
    EXPECT_EQ(upright->pixelColor(1200, 1600), QColor(Qt::white));

    const std::optional<QImage> capped = render(*document->page(1), 1200, 1'000'000);
    ASSERT_TRUE(capped);
    // A render over the budget has to agree with pixelSize, so that a caller can know the size
    // before drawing.
    EXPECT_EQ(capped->size(), pixelSize({600, 800}, 1200, 1'000'000));
}

TEST_F(PDFImageAreasTest, ALetterPageAtPrintResolutionComesOutAtItsExactSize)
{
    const QString path = temp / u"letter.pdf"_s;
    {
        // The inner scope matters: painter and then writer are destroyed at its end, which
        // completes the file before Poppler opens it.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 200), u"Letter"_s);
    }
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    const std::optional<QImage> page = render(*document->page(0), 300, 40'000'000);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), QSize(2550, 3300));
}

} // namespace
} // namespace tarnwick::PDFImageAreas
