/*
 * Turns PDFs into presentations with pdfSlides, then unpacks the decks to check them. The
 * fixture's deck converts a file and returns the members of the package, and member picks one by
 * its path. From these the tests read the page pictures, the slide size and the properties. One
 * test goes the whole way round and lets LibreOffice turn a deck back into a PDF; it is skipped
 * where LibreOffice is not installed.
 */
#include "media/documents/PdfSlides.h"

#include "media/documents/ConvertError.h"
#include "media/documents/OfficeExport.h"
#include "media/documents/PackageReading.h"
#include "media/documents/PresentationWriter.h"
#include "media/documents/SamplePdfs.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

using Members = QList<std::pair<QString, QByteArray>>;

// A path that isn't there gives empty bytes. A picture made from them is null and a search in them
// finds nothing, so a missing member fails the caller's check.
QByteArray member(const Members& members, const QString& path)
{
    for (const auto& each : members) {
        if (each.first == path)
            return each.second;
    }
    return {};
}

QString slideSizeText(PresentationWriter::Size size)
{
    return u"<p:sldSz cx=\"%1\" cy=\"%2\"/>"_s.arg(size.cx).arg(size.cy);
}

class PdfSlidesTest : public test::TempFolderTest {
protected:
    QString out() const { return temp.folder(u"out"_s); }

    Members deck(const QString& pdf, bool slideShow = false)
    {
        const QUrl written = pdfSlides(fileURL(pdf), slideShow, fileURL(out()));
        return test::packageMembers(localPath(written));
    }
};

TEST_F(PdfSlidesTest, PagesAreDrawnAtTwiceTheirSizeUpTo3000PixelsAndKeepTheirSizeInPoints)
{
    // A4 doubles to 1190.56 by 1683.78, rounded to 1191 by 1684. A page 2000 points wide would
    // need 4000 pixels, so its scale drops to 1.5 and it gets 3000 by 1500. The turned page swaps
    // its sides before it is doubled: 800 by 600 gives 1600 by 1200.
    const struct {
        const char* label;
        QByteArray mediaBox;
        QByteArray extra;
        QSize pixels;
        QSizeF points;
    } cases[] = {
        {"A4", "[0 0 595.28 841.89]", {}, {1191, 1684}, {595.28, 841.89}},
        {"wide, at 1.5", "[0 0 2000 1000]", {}, {3000, 1500}, {2000, 1000}},
        {"turned a quarter", "[0 0 600 800]", " /Rotate 90", {1600, 1200}, {800, 600}},
        {"one point, at 2", "[0 0 1 1]", {}, {2, 2}, {1, 1}},
    };
    for (const auto& each : cases) {
        const QString pdf = temp.file(QString::fromLatin1(each.label) + u".pdf"_s,
                                      test::pagesOfSizes({each.mediaBox}, {each.extra}));
        const Members members = deck(pdf);
        const QImage picture = QImage::fromData(member(members, u"ppt/media/image1.png"_s));
        EXPECT_EQ(picture.size(), each.pixels) << each.label;
        // The expected size comes from the same slideSize that the writer offers. This checks that
        // the page's size in points reaches the deck, whatever the size in pixels, and not the
        // conversion to slide units itself.
        EXPECT_TRUE(QString::fromUtf8(member(members, u"ppt/presentation.xml"_s))
                        .contains(slideSizeText(
                            PresentationWriter::slideSize(each.points.width(), each.points.height()))))
            << each.label;
    }
}

TEST_F(PdfSlidesTest, APhotographicPageBecomesJpegAndATextPageStaysPngOnWhite)
{
    // The block below ends the painter and then the writer. The PDF is complete only after that,
    // so deck must not be called inside it.
    const QString pdf = temp / u"album.pdf"_s;
    {
        QPdfWriter writer(pdf);
        // At 72 dots per inch one unit of the painter is one point, so the noise fills the page of
        // 1500 by 1000 exactly.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(1500, 1000), QPageSize::Point));
        writer.setPageMargins({});
        QPainter painter(&writer);
        // Noise no PNG can pack below 3,000,000 bytes at 3000 × 2000.
        QImage noise(1500, 1000, QImage::Format_RGB32);
        // A fixed seed gives the same noise in every run, so the picture's packed size doesn't
        // vary between runs.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = 0xff000000u | (random.generate() & 0xffffffu);
        }
        painter.drawImage(QRectF(0, 0, 1500, 1000), noise);
        writer.newPage();
        painter.drawText(QPointF(100, 100), u"A page of text"_s);
    }
    const Members members = deck(pdf);
    // Pictures are numbered by page across both formats: page 1 is image1.jpeg and page 2 is
    // image2.png. Each is decoded strictly as the format its extension names.
    const QImage photo = QImage::fromData(member(members, u"ppt/media/image1.jpeg"_s), "JPEG");
    EXPECT_EQ(photo.size(), QSize(3000, 2000));
    const QImage text = QImage::fromData(member(members, u"ppt/media/image2.png"_s), "PNG");
    ASSERT_EQ(text.size(), QSize(3000, 2000));
    // Nothing is drawn in the corner: it is white, not transparent.
    EXPECT_EQ(text.pixelColor(2990, 1990), QColor(Qt::white));
    EXPECT_TRUE(member(members, u"ppt/_rels/presentation.xml.rels"_s).contains("slides/slide2.xml"));
}

TEST_F(PdfSlidesTest, TheDeckTakesTheNextFreeNameAndASlideShowItsOwnExtension)
{
    const QString pdf = temp.file(u"deck.pdf"_s, test::pages(3));
    // The second deck finds deck.pptx taken and becomes a copy. The slide show has another
    // extension, so its plain name is still free.
    const QStringList names{pdfSlides(fileURL(pdf), false, fileURL(out())).fileName(),
                            pdfSlides(fileURL(pdf), false, fileURL(out())).fileName(),
                            pdfSlides(fileURL(pdf), true, fileURL(out())).fileName()};
    EXPECT_EQ(names, (QStringList{u"deck.pptx"_s, u"deck (copy).pptx"_s, u"deck.ppsx"_s}));
    EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{u"deck (copy).pptx"_s, u"deck.ppsx"_s, u"deck.pptx"_s}));
    const Members show = test::packageMembers(out() + u"/deck.ppsx"_s);
    EXPECT_TRUE(member(show, u"[Content_Types].xml"_s).contains("presentationml.slideshow.main+xml"));
    // The title is the name of the PDF without its extension.
    EXPECT_TRUE(member(show, u"docProps/core.xml"_s).contains("<dc:title>deck</dc:title>"));
    EXPECT_TRUE(member(show, u"docProps/app.xml"_s).contains("<Slides>3</Slides>"));
}

TEST_F(PdfSlidesTest, AnUnreadableOrEmptyDocumentGivesNoDeck)
{
    // The three cases are a document without pages, one cut off after 150 bytes, and one whose
    // only page has a crop box of zero width. All give the same reason, unlike pdfPages, which
    // reports the last case as failed.
    for (const auto& [name, bytes] :
         {std::pair{u"empty.pdf"_s, test::noPages()}, std::pair{u"cut.pdf"_s, test::pages(2).left(150)},
          std::pair{u"blank.pdf"_s, test::pagesOfSizes({"[0 0 600 800]"}, {" /CropBox [0 0 0 800]"})}}) {
        try {
            pdfSlides(fileURL(temp.file(name, bytes)), false, fileURL(out()));
            ADD_FAILURE() << name.toStdString();
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.reason(), ConvertError::Reason::unreadable) << name.toStdString();
        }
    }
    // Hidden files count as well, so a half-written deck would be noticed.
    EXPECT_TRUE(QDir(out()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(PdfSlidesTest, LibreOfficeOpensTheDeckWithAPagePerSlide)
{
    if (QStandardPaths::findExecutable(u"soffice"_s).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString pdf = temp.file(u"talk.pdf"_s, test::pagesOfSizes({"[0 0 612 792]", "[0 0 792 612]"}));
    // The pages differ in orientation, but a presentation has one slide size for all its slides.
    // The checks below expect that of the first page, 612 by 792, and leave the second page
    // unmeasured.
    const QUrl written = pdfSlides(fileURL(pdf), false, fileURL(out()));
    const QString back = convertWithOffice(written, Format::pdf, temp.folder(u"back"_s));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(back);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->numPages(), 2);
    EXPECT_NEAR(document->page(0)->pageSizeF().width(), 612, 1);
    EXPECT_NEAR(document->page(0)->pageSizeF().height(), 792, 1);
}

} // namespace
} // namespace tarnwick::DocumentConvert
