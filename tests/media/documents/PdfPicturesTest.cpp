/*
 * Converts PDF pages to pictures with pdfPages and checks names, sizes, formats and errors. The
 * fixture sends all output to one folder, "out", so a test can compare the URLs returned with what
 * really lies there. Sample PDFs are generated with pages of 600 by 800 points, which makes 300 by
 * 400 pixels at the default 36 dpi. Failures come as two exception types of the same name: the one
 * of DocumentConvert for the PDF, the one of ImageConvert for encoding and writing.
 */
#include "media/documents/PdfPictures.h"

#include "media/documents/ConvertError.h"
#include "media/documents/SamplePdfs.h"
#include "media/images/ImageConvert.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

// A page whose crop box holds nothing: it is listed but has nothing to draw.
const QByteArray kNoArea = " /CropBox [0 0 0 800]";

class PdfPicturesTest : public test::TempFolderTest {
protected:
    QString out() const { return temp.folder(u"out"_s); }

    // Returns the file names in the order of the URLs, and checks on the way that each file lies
    // directly in the output folder.
    QStringList written(const QList<QUrl>& urls) const
    {
        QStringList names;
        for (const QUrl& url : urls) {
            EXPECT_EQ(localPath(url).section(u'/', 0, -2), out());
            names.append(url.fileName());
        }
        return names;
    }

    QStringList inFolder() const
    {
        // Hidden entries are listed too, so a temporary file left behind by a failed write shows
        // up.
        return QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QList<QUrl> pages(const QString& pdf, ImageFormat format = ImageFormat::png, double quality = 0.9, int dpi = 36)
    {
        return pdfPages(fileURL(pdf), format, fileURL(out()), quality, dpi);
    }

    // Failure can't be deduced from the arguments, so callers name it. Any other exception type is
    // not caught here and fails the test. The output folder must still be empty at the end, so
    // call this before any conversion that succeeds.
    template <typename Failure>
    void expectFailure(const QString& pdf, typename Failure::Reason reason, const QString& message)
    {
        try {
            pages(pdf);
            ADD_FAILURE() << "converted " << pdf.toStdString();
        } catch (const Failure& error) {
            EXPECT_EQ(error.reason(), reason);
            EXPECT_EQ(QString::fromUtf8(error.what()), message);
        }
        EXPECT_TRUE(inFolder().isEmpty()) << inFolder().join(u", "_s).toStdString();
    }
};

TEST_F(PdfPicturesTest, OnePageKeepsTheNameAndMorePagesAreNumberedUnderTheCopyRule)
{
    const QString single = temp.file(u"scan.pdf"_s, test::pages(1));
    EXPECT_EQ(written(pages(single)), QStringList{u"scan.png"_s});

    // The same file name in a subfolder gives the same base name. Its pictures are numbered and
    // don't collide with scan.png from the single page.
    const QString twelve = temp.file(u"many/scan.pdf"_s, test::pages(12));
    QStringList numbered;
    // Pads to two digits with zeros: page 1 gives "scan 01.png", page 12 "scan 12.png".
    for (int page = 1; page <= 12; ++page)
        numbered.append(u"scan %1.png"_s.arg(page, 2, 10, QChar(u'0')));
    EXPECT_EQ(written(pages(twelve)), numbered);
    // This is the second run over the same PDF, and the next line is the third. Each run finds the
    // earlier names taken, hence "(copy)" and then "(copy 2)".
    EXPECT_EQ(written(pages(twelve)).first(), u"scan 01 (copy).png"_s);
    EXPECT_EQ(written(pages(twelve)).last(), u"scan 12 (copy 2).png"_s);

    // Each picture is its own page at the resolution asked.
    const QImage third(out() + u"/scan 03.png"_s);
    EXPECT_EQ(third.size(), QSize(300, 400));
    // The resolution is stored in dots per metre, and a metre has 39.3701 inches. 36 dpi is about
    // 1417 dots per metre, a rounded whole number, so the check allows half a dot.
    EXPECT_NEAR(third.dotsPerMeterX() / 39.3701, 36, 0.5);
}

TEST_F(PdfPicturesTest, APageThatCannotBeDrawnIsSkippedAndTheOthersKeepTheirNumbers)
{
    // Three pages of equal size, of which the second has a crop box of zero width. The third has
    // no extra entry and is a normal page. It keeps number 03, so the numbers follow the PDF and
    // not the count of pictures.
    const QString pdf =
        temp.file(u"gaps.pdf"_s, test::pagesOfSizes(QList<QByteArray>(3, "[0 0 600 800]"), {{}, kNoArea}));
    EXPECT_EQ(written(pages(pdf)).join(u", "_s).toStdString(), "gaps 01.png, gaps 03.png");
}

TEST_F(PdfPicturesTest, EachFormatHasItsExtensionAndOnlyJpegUsesTheQuality)
{
    const QString pdf = temp.file(u"photo.pdf"_s, test::pages(1));
    const struct {
        ImageFormat format;
        const char* extension;
        const char* reader;
        bool lossy;
    } cases[] = {{ImageFormat::png, "png", "png", false},
                 {ImageFormat::jpeg, "jpg", "jpeg", true},
                 {ImageFormat::tiff, "tif", "tiff", false}};
    for (const auto& each : cases) {
        // The second conversion finds the name taken and writes a copy, so both files exist when
        // their sizes are compared.
        const QList<QUrl> low = pages(pdf, each.format, 0.1, 72);
        const QList<QUrl> high = pages(pdf, each.format, 1.0, 72);
        ASSERT_EQ(low.size(), 1);
        ASSERT_EQ(high.size(), 1);
        EXPECT_EQ(low.first().fileName(), u"photo."_s + QLatin1StringView(each.extension));
        QImageReader reader(localPath(low.first()));
        EXPECT_EQ(reader.format(), each.reader);
        // At 72 dpi one point is one pixel.
        EXPECT_EQ(reader.size(), QSize(600, 800));
        const qint64 lowSize = QFileInfo(localPath(low.first())).size();
        const qint64 highSize = QFileInfo(localPath(high.first())).size();
        if (each.lossy)
            EXPECT_LT(lowSize, highSize) << each.extension;
        else
            EXPECT_EQ(lowSize, highSize) << each.extension;
    }
}

TEST_F(PdfPicturesTest, WhatCannotBeReadOrDrawnFailsAndWritesNothing)
{
    const QByteArray whole = test::pages(3);
    expectFailure<ConvertError>(temp.file(u"cut.pdf"_s, whole.left(200)), ConvertError::Reason::unreadable,
                                u"Cannot read cut.pdf."_s);
    expectFailure<ConvertError>(temp.file(u"empty.pdf"_s, test::noPages()), ConvertError::Reason::unreadable,
                                u"Cannot read empty.pdf."_s);
    expectFailure<ConvertError>(temp.folder(u"folder.pdf"_s), ConvertError::Reason::unreadable,
                                u"Cannot read folder.pdf."_s);
    // With other pages to draw, such a page is merely skipped. Here it is the only one, so the
    // conversion fails, and with another reason than an unreadable file.
    expectFailure<ConvertError>(temp.file(u"nothing.pdf"_s, test::pagesOfSizes({"[0 0 600 800]"}, {kNoArea})),
                                ConvertError::Reason::failed,
                                u"nothing.pdf: no page could be drawn — the PDF may be damaged."_s);

    const QString plain = temp.file(u"plain.pdf"_s, whole);
    // Without a third argument the file asks for a password on opening. The empty one given
    // further down makes a file that is encrypted but opens at once.
    test::encrypt(plain, temp / u"locked.pdf"_s);
    expectFailure<ConvertError>(temp / u"locked.pdf"_s, ConvertError::Reason::failed,
                                u"locked.pdf: the PDF is password-protected — open it in the default viewer, export "
                                u"it without a password and try again."_s);

    // Encrypted, but it opens without asking: converted as any other.
    test::encrypt(plain, temp / u"restricted.pdf"_s, QString());
    EXPECT_EQ(written(pages(temp / u"restricted.pdf"_s)).size(), 3);
}

// Refuses the writes of one page's picture.
class RefusedPage : public FileSystemFaults {
public:
    explicit RefusedPage(QString name) : name_(std::move(name)) {}
    int error(Call call, const QString& path) override
    {
        // Only writes to a file whose name begins with name_ are refused, with the error for a
        // full disk. Zero lets the call go ahead. Matching the beginning also covers names that
        // continue after it.
        return call == Call::write && path.section(u'/', -1).startsWith(name_) ? ENOSPC : 0;
    }

private:
    QString name_;
};

TEST_F(PdfPicturesTest, AFailingPageLeavesThePicturesBeforeItWholeAndNothingOfItsOwn)
{
    const QString pdf = temp.file(u"scan.pdf"_s, test::pages(9));
    // It is handed to nobody and works by being alive, so it must be created before the conversion
    // and outlive it.
    RefusedPage refused(u"scan 07.png"_s);
    try {
        pages(pdf);
        ADD_FAILURE() << "every page was written";
    } catch (const ImageConvert::ConvertError& error) {
        EXPECT_EQ(error.reason(), ImageConvert::ConvertError::Reason::writeFailed);
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"scan 07.png"_s)) << error.what();
    }
    // Pages are written in order, so the six before the refused one stay, and neither page 7 nor
    // pages 8 and 9 leave a file.
    EXPECT_EQ(inFolder(), (QStringList{u"scan 01.png"_s, u"scan 02.png"_s, u"scan 03.png"_s, u"scan 04.png"_s,
                                       u"scan 05.png"_s, u"scan 06.png"_s}));
    for (const QString& name : inFolder())
        EXPECT_EQ(QImage(out() + u'/' + name).size(), QSize(300, 400)) << name.toStdString();
}

TEST_F(PdfPicturesTest, AnEncoderFailurePassesOnAndWritesNothing)
{
    const QString pdf = temp.file(u"scan.pdf"_s, test::pages(4));
    try {
        // PSD can't be encoded, so the first page already fails and no later page is tried.
        pages(pdf, ImageFormat::psd);
        ADD_FAILURE() << "encoded as PSD";
    } catch (const ImageConvert::ConvertError& error) {
        EXPECT_EQ(error.reason(), ImageConvert::ConvertError::Reason::encodeFailed);
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"scan 01.psd"_s)) << error.what();
    }
    EXPECT_TRUE(inFolder().isEmpty());
}

TEST_F(PdfPicturesTest, AnExistingPictureIsNeverReplaced)
{
    const QString pdf = temp.file(u"scan.pdf"_s, test::pages(2));
    const QString mine = temp.file(u"out/scan 02.png"_s, "not a picture, but mine");
    // The free name is looked for picture by picture: page 1 keeps its plain name, and only page
    // 2, whose name is taken, becomes a copy.
    EXPECT_EQ(written(pages(pdf)), (QStringList{u"scan 01.png"_s, u"scan 02 (copy).png"_s}));
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a picture, but mine");
}

} // namespace
} // namespace tarnwick::DocumentConvert
