/*
 * Checks how a file becomes a Sample of colours, text, fonts and pictures. PDFs and Illustrator
 * files that open are read as documents; pictures, videos and cloud-only files go to one of the
 * visual readers. Most tests run the real readers through the fixture's sampled(), while
 * HeardReaders records which reader was asked where the choice itself is under test. A PDF gives
 * colours twice, as shares of its drawn pages in colors and as painted values in vector, and the
 * two cover different numbers of pages.
 */
#include "checks/brand/LayoutSample.h"
#include "ColourPdfs.h"
#include "platform/files/NativePath.h"
#include "search/visual/LayoutReaders.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// A document of 200 × 150 point pages, each filled whole with its colour
// (no fill for an invalid one) and carrying its page number in text.
void writeFilledPdf(const QString& path, const QList<QColor>& fills)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(200, 150), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    // Text one point high covers next to nothing, so the colour shares stay within 0.01 of what
    // the fills alone give.
    painter.setFont(QFont(u"DejaVu Sans"_s, 1));
    for (qsizetype index = 0; index < fills.size(); ++index) {
        if (index > 0)
            writer.newPage();
        // An invalid colour leaves the page as bare paper, which is counted as white.
        if (fills[index].isValid())
            painter.fillRect(QRectF(0, 0, 200, 150), fills[index]);
        painter.drawText(QPointF(2, 148), u"Page %1"_s.arg(index + 1));
    }
    painter.end();
}

// A colour that is not listed has a share of 0, so a test can also ask for one that must be
// absent.
double shareOf(const Sample& sample, const QString& hex)
{
    for (const Swatch& swatch : sample.colors) {
        if (swatch.hex == hex)
            return swatch.share;
    }
    return 0;
}

// Readers that say what they were asked, for the roads the real analysis
// cannot show apart on this computer (no cloud placeholders on Linux).
struct HeardReaders {
    QStringList asked;
    std::optional<double> duration;

    VisualReaders readers()
    {
        // Starts from the real set, so a reader not replaced below keeps its real behaviour.
        VisualReaders readers = VisualAnalysis::layoutReaders();
        const auto heard = [this](const char* what) {
            // The inner function keeps a pointer to this object and reads duration when it is
            // called. The HeardReaders must therefore outlive the readers it hands out.
            return [this, what](const QUrl& file) {
                asked.append(QString::fromLatin1(what) + u' ' + file.fileName());
                // The answer is the same whatever the file holds, so the test files need no real
                // contents.
                return Seen{u"read"_s, {{u"#FF0000"_s, 1, u"red"_s}}, duration};
            };
        };
        readers.analyzeImage = heard("image");
        readers.analyzePlaceholder = heard("placeholder");
        readers.analyzeVideo = heard("video");
        return readers;
    }
};

class LayoutSamplesTest : public test::TempFolderTest {
protected:
    std::optional<Sample> sampled(const QString& path, const PlaceholderTest& placeholder = {})
    {
        return sample(fileURL(path), VisualAnalysis::layoutReaders(), placeholder);
    }
};

TEST_F(LayoutSamplesTest, APdfsColoursAreItsFirstTwentyPagesAveraged)
{
    const QString two = temp / u"two.pdf"_s;
    writeFilledPdf(two, {QColor(0xE3, 0x06, 0x13), QColor()});
    const std::optional<Sample> colours = sampled(two);
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->kind, u"PDF"_s);
    EXPECT_NEAR(shareOf(*colours, u"#E30613"_s), 0.5, 0.01) << "red covers one of two pages";
    EXPECT_NEAR(shareOf(*colours, u"#FFFFFF"_s), 0.5, 0.01);
    EXPECT_TRUE(colours->text.contains(u"Page 2"_s));
    EXPECT_TRUE(colours->fonts.join(u' ').contains(u"DejaVu"_s)) << colours->fonts.join(u", "_s).toStdString();
    ASSERT_TRUE(colours->vector);
    EXPECT_TRUE(colours->vector->rgbUses.contains(u"#E30613"_s));
    EXPECT_TRUE(colours->images.isEmpty());

    // Thirty pages whose last ten are blue: only the first twenty are drawn.
    QList<QColor> fills(20, QColor());
    fills += QList<QColor>(10, QColor(0x00, 0x57, 0xB8));
    const QString thirty = temp / u"thirty.pdf"_s;
    writeFilledPdf(thirty, fills);
    const std::optional<Sample> first = sampled(thirty);
    ASSERT_TRUE(first);
    EXPECT_EQ(shareOf(*first, u"#0057B8"_s), 0);
    // The shares are averaged over the twenty pages drawn. Had all thirty counted, white would
    // come to 20 / 30, about 0.67.
    EXPECT_NEAR(shareOf(*first, u"#FFFFFF"_s), 1, 0.01);
    EXPECT_TRUE(first->text.contains(u"Page 30"_s)) << "the text is the whole document's";
    EXPECT_TRUE(first->vector->rgbUses.contains(u"#0057B8"_s)) << "colour use reads forty pages";
}

TEST_F(LayoutSamplesTest, PagesThatCannotBeDrawnStillGiveTextAndPaintedColours)
{
    // Pages half a point wide come to no pixel at 50 dpi.
    const QByteArray content = "0 1 0.8 0 k 0 0 0.4 0.4 re f BT /F1 0.1 Tf 0 0.2 Td (Tiny) Tj ET";
    QByteArray pdf =
        test::colourPdf({content, content}, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    // replace() changes every occurrence, so both pages shrink. 0.4 points at 50 dpi are 0.4 / 72
    // × 50, about 0.28 of a pixel.
    pdf.replace("/MediaBox [0 0 200 200]", "/MediaBox [0 0 0.4 0.4]");
    const std::optional<Sample> tiny = sampled(temp.file(u"tiny.pdf"_s, pdf));
    ASSERT_TRUE(tiny);
    EXPECT_TRUE(tiny->colors.isEmpty());
    EXPECT_TRUE(tiny->text.contains(u"Tiny"_s)) << tiny->text.toStdString();
    EXPECT_EQ(tiny->fonts, QStringList{u"Helvetica"_s});
    ASSERT_TRUE(tiny->vector);
    // The same content stands on two pages, which gives a count of 2 although nothing was drawn to
    // take colours from.
    EXPECT_EQ(tiny->vector->cmykUses.value(u"0/100/80/0"_s), 2);
}

TEST_F(LayoutSamplesTest, AnIllustratorFileThatDoesNotOpenGivesNothingAndSuchAPdfIsAPicture)
{
    HeardReaders heard;
    // Both files hold the same bytes, so the different outcome comes from the name alone.
    const QByteArray notPdf = "%!PS-Adobe-3.0 EPSF\nnot a PDF at all\n";
    EXPECT_FALSE(sample(fileURL(temp.file(u"logo.ai"_s, notPdf)), heard.readers()));
    // The .ai file is given up without asking a reader, whereas the .pdf below falls back to the
    // image reader.
    EXPECT_TRUE(heard.asked.isEmpty());
    const std::optional<Sample> picture = sample(fileURL(temp.file(u"scan.pdf"_s, notPdf)), heard.readers());
    ASSERT_TRUE(picture);
    EXPECT_EQ(heard.asked, QStringList{u"image scan.pdf"_s});
    EXPECT_EQ(picture->kind, u"image"_s);
    EXPECT_FALSE(sampled(temp.file(u"broken.pdf"_s, notPdf))) << "which the real analysis cannot read either";

    const QString illustrator = temp / u"poster.ai"_s;
    writeFilledPdf(illustrator, {QColor(0xE3, 0x06, 0x13)});
    EXPECT_EQ(sampled(illustrator)->kind, u"PDF"_s) << "an Illustrator file that opens is a PDF";
}

TEST_F(LayoutSamplesTest, PicturesAreAnalysedAndStandForTheirOwnLogo)
{
    const QString photo = temp.file(u"banner.png"_s, test::solidPicture(120, 80, QColor(0xE3, 0x06, 0x13), "png"));
    const std::optional<Sample> picture = sampled(photo);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind, u"image"_s);
    ASSERT_FALSE(picture->colors.isEmpty());
    EXPECT_EQ(picture->colors.first().name, u"red"_s);
    EXPECT_NEAR(picture->colors.first().share, 1, 0.01);
    // A picture lists its own file as its one image, while the PDF in the first test lists none.
    EXPECT_EQ(picture->images, (QList<Picture>{{fileURL(photo), {}, {}}}));
    EXPECT_FALSE(picture->vector);
    EXPECT_TRUE(picture->fonts.isEmpty());

    EXPECT_FALSE(sampled(temp.file(u"notes.txt"_s, "words"))) << "no reader takes it";
    EXPECT_FALSE(sampled(temp.file(u"broken.png"_s, "\x89PNG broken"))) << "the analysis cannot read it";
}

TEST_F(LayoutSamplesTest, AVideoIsAnalysedAsOne)
{
    const QString clip = temp / u"spot.mp4"_s;
    // A flat colour for one second at ten frames a second. This needs ffmpeg on the machine;
    // without it the test fails here and not at the analysis.
    ASSERT_TRUE(test::makeWithFfmpeg(clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=0xE30613:s=160x90:d=1:r=10"_s,
                                             u"-pix_fmt"_s, u"yuv420p"_s}));
    const std::optional<Sample> video = sampled(clip);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->kind, u"video"_s);
    ASSERT_FALSE(video->colors.isEmpty());
    // Compared by name, because the conversion to yuv420p may shift the exact value of the colour.
    EXPECT_EQ(video->colors.first().name, u"red"_s);
    EXPECT_EQ(video->images, (QList<Picture>{{fileURL(clip), {}, {}}}));
}

TEST_F(LayoutSamplesTest, CloudOnlyFilesAreSeenThroughTheirThumbnailsAndHaveNoDuration)
{
    HeardReaders heard;
    heard.duration = 12;
    // Goes by the file name, so ordinary local files can play the part of cloud-only ones.
    const PlaceholderTest cloudOnly = [](const QUrl& file) { return file.fileName().startsWith(u"cloud"_s); };
    const QString local = temp.file(u"local.mov"_s, "not read");
    EXPECT_EQ(sample(fileURL(local), heard.readers(), cloudOnly)->kind, u"video"_s);

    heard.duration.reset();  // as a thumbnail gives
    const std::optional<Sample> video =
        sample(fileURL(temp.file(u"cloud.mov"_s, "not here")), heard.readers(), cloudOnly);
    const std::optional<Sample> picture =
        sample(fileURL(temp.file(u"cloud.jpg"_s, "not here")), heard.readers(), cloudOnly);
    // The list keeps the order of the calls and shows one reader for each file. The cloud-only
    // .mov goes to the placeholder reader and not to the video reader.
    EXPECT_EQ(heard.asked, (QStringList{u"video local.mov"_s, u"placeholder cloud.mov"_s, u"placeholder cloud.jpg"_s}));
    ASSERT_TRUE(video && picture);
    // Without a duration the cloud-only video counts as an image, since a thumbnail is all that
    // was seen of it.
    EXPECT_EQ(video->kind, u"image"_s);
    EXPECT_EQ(picture->text, u"read"_s);
}

} // namespace
} // namespace tarnwick::BrandCheck
