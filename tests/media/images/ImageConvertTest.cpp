/*
 * Checks the whole way out and back: a picture is encoded to bytes, the bytes are written to a
 * temporary file, and loading that file must give the size, colours, alpha and resolution expected
 * of its format. Input that cannot be read or written has to end in an error with the right
 * reason, and for most of these cases the file's name in the message. The picture shared by most
 * tests has one opaque and one transparent half, so a single load shows whether transparency was
 * kept or flattened.
 */
#include "media/images/ImageConvert.h"
#include "media/formats/EPSImage.h"
#include "media/images/ImageConvertPictures.h"
#include "media/images/ImageFormat.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using ImageConvert::ConvertError;

class ImageConvertTest : public test::TempFolderTest {
protected:
    // A picture whose left half is opaque red and right half fully
    // transparent, so both the colour and the alpha rule can be seen.
    static QImage halfTransparent()
    {
        QImage image(8, 4, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            // The transparent half hides blue under alpha 0, so a writer that drops alpha without
            // flattening shows blue there instead of white.
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, x < 4 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 0));
        }
        return image;
    }

    // Loading takes a URL, so encoded bytes have to become a real file first. Writing the same
    // name again within one test is meant to replace the earlier data.
    QUrl written(const QString& name, const QByteArray& data) const
    {
        return fileURL(temp.file(name, data));
    }
};

TEST_F(ImageConvertTest, FormatsAreFoundByExtensionInAnyCase)
{
    // Besides letter case, the rows cover aliases that share one format, such as jpe and j2k. An
    // unknown extension and a name without one both give no format.
    const struct {
        const char* name;
        std::optional<ImageFormat> format;
    } table[] = {
        {"IMG_1.JPG", ImageFormat::jpeg}, {"a.jpe", ImageFormat::jpeg},   {"x.HEIF", ImageFormat::heic},
        {"y.j2k", ImageFormat::jp2},      {"scan.tif", ImageFormat::tiff}, {"frame.exr", ImageFormat::exr},
        {"notes.txt", std::nullopt},      {"README", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(ImageFormat::fromURL(QUrl::fromLocalFile(QString("/p/") + row.name)), row.format) << row.name;
    // The order of the extensions matters: the first one is used to build file names, as the next
    // test does.
    EXPECT_EQ(ImageFormat(ImageFormat::jpeg).extensions().first(), "jpg");
    EXPECT_EQ(ImageFormat(ImageFormat::tiff).extensions().first(), "tif");
}

TEST_F(ImageConvertTest, EveryFormatACopyKeepsIsWrittenAndReadBack)
{
    const ImageFormat kept[] = {ImageFormat::jpeg, ImageFormat::png, ImageFormat::tiff, ImageFormat::webp,
                                ImageFormat::heic, ImageFormat::avif, ImageFormat::bmp};
    for (const ImageFormat format : kept) {
        // The name goes both to the encoder and to the file, so the extension on disk agrees with
        // the data when it is loaded again.
        const QString name = "picture." + format.extensions().first();
        QByteArray data;
        try {
            data = ImageConvert::encode(halfTransparent(), format, std::nullopt, name, 0.92);
        } catch (const ConvertError& error) {
            // HEIC and AVIF are written only where this machine's libheif
            // has their encoder; the failure must then be the encoder's.
            ASSERT_TRUE(format == ImageFormat::heic || format == ImageFormat::avif) << error.what();
            EXPECT_EQ(error.reason(), ConvertError::Reason::encodeFailed);
            // Nothing was encoded, so there is nothing to read back; the loop goes on with the
            // next format.
            continue;
        }
        const ImageConvert::LoadedImage loaded = ImageConvert::loadImage(written(name, data));
        EXPECT_EQ(loaded.image.size(), QSize(8, 4)) << name.toStdString();
        // The samples at x = 1 and x = 6 stay off the border between the halves at x = 4. The
        // loose limits allow for lossy formats, which shift colours slightly.
        const QColor left = loaded.image.pixelColor(1, 1);
        EXPECT_GT(left.red(), 200) << name.toStdString();
        EXPECT_LT(left.green(), 60) << name.toStdString();
        const QColor right = loaded.image.pixelColor(6, 1);
        if (format == ImageFormat::jpeg || format == ImageFormat::bmp) {
            // Flattened onto white, not onto black or the hidden blue.
            EXPECT_GT(right.red(), 200) << name.toStdString();
            EXPECT_GT(right.green(), 200) << name.toStdString();
        } else {
            // Formats with alpha must keep the right half nearly clear. The limit is 30 and not 0
            // because some of them also store alpha with loss.
            EXPECT_LT(right.alpha(), 30) << name.toStdString();
        }
    }
}

TEST_F(ImageConvertTest, AWebPAtFullQualityReadsBackPixelExact)
{
    // Every alpha, transparent pixels with a colour of their own included.
    QImage picture(37, 23, QImage::Format_ARGB32);
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    QRandomGenerator random(9);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate());
    // 0.995 has to be as exact as 1.0, which shows that the lossless path is not tied to a quality
    // of exactly 1.
    for (const double quality : {0.995, 1.0}) {
        const QByteArray data = ImageConvert::encode(picture, ImageFormat::webp, std::nullopt, "exact.webp", quality);
        const ImageConvert::LoadedImage loaded = ImageConvert::loadImage(written("exact.webp", data));
        // Straight words are compared, so the colour under alpha 0 counts too. A step through
        // premultiplied pixels on the way out or back would lose it and fail here.
        EXPECT_EQ(ImageConvert::pixels(loaded.image).words, ImageConvert::pixels(picture).words) << quality;
    }
}

TEST_F(ImageConvertTest, AFileThatIsNoPictureIsUnreadableByName)
{
    // The extension promises a picture while the content is plain text, so an error is the only
    // right result whichever decoder the name suggests.
    for (const char* name : {"fake.jpg", "fake.heic", "fake.png"}) {
        try {
            ImageConvert::loadImage(written(name, "just some text, no picture"));
            ADD_FAILURE() << name;
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.reason(), ConvertError::Reason::unreadable);
            EXPECT_TRUE(error.message().contains(name)) << error.what();
        }
    }
    // A file that does not exist must fail with the same exception type as a damaged one; here the
    // reason is left open.
    EXPECT_THROW(ImageConvert::loadImage(fileURL(temp / "missing.png")), ConvertError);
}

TEST_F(ImageConvertTest, FormatsNoCopyKeepsFailToEncodeByName)
{
    // These formats are known by name but are not written. The name in the message is the one
    // passed to encode, since no file exists at that point.
    for (const ImageFormat format : {ImageFormat::psd, ImageFormat::exr, ImageFormat::gif}) {
        try {
            ImageConvert::encode(halfTransparent(), format, std::nullopt, "out.x", 0.92);
            ADD_FAILURE() << format.rawValue().toStdString();
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.reason(), ConvertError::Reason::encodeFailed);
            EXPECT_TRUE(error.message().contains("out.x"));
        }
    }
}

TEST_F(ImageConvertTest, AStatedResolutionTravelsAndAnUnstatedOneDoesNot)
{
    QImage image = halfTransparent();
    // A new QImage has a default resolution of its own, which must not end up in the file as if
    // someone had stated it.
    const QByteArray plain = ImageConvert::encode(image, ImageFormat::png, std::nullopt, "a.png", 0.92);
    EXPECT_EQ(ImageConvert::loadImage(written("a.png", plain)).dpi, std::nullopt);
    const QByteArray stated = ImageConvert::encode(image, ImageFormat::png, 300.0, "b.png", 0.92);
    const std::optional<double> dpi = ImageConvert::loadImage(written("b.png", stated)).dpi;
    ASSERT_TRUE(dpi.has_value());
    // PNG stores whole pixels per metre: 300 dpi is 11811.02, stored as 11811, which reads back as
    // 299.9994. Hence the tolerance.
    EXPECT_NEAR(*dpi, 300.0, 0.5);
}

TEST_F(ImageConvertTest, EPSFilesLoadTheirRasterOrTIFFPreviewAndPassTheirOwnErrorsOn)
{
    // Written by the EPS encoder: transparency flattened onto white.
    const QByteArray eps = ImageConvert::encode(halfTransparent(), ImageFormat::eps, 300.0, "logo.eps", 0.9);
    const ImageConvert::LoadedImage raster = ImageConvert::loadImage(written("logo.eps", eps));
    EXPECT_EQ(raster.image.size(), QSize(8, 4));
    EXPECT_EQ(raster.image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(raster.image.pixel(6, 1), qRgb(255, 255, 255));
    // The encoder was given 300 dpi, yet loading an EPS reports no resolution.
    EXPECT_EQ(raster.dpi, std::nullopt);

    // A DOS EPS whose only picture is a TIFF preview of 6 × 3 green.
    QImage green(6, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    QBuffer tiff;
    tiff.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&tiff, "tiff").write(green));
    const QByteArray section = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 6 3\n";
    // The binary header is 30 bytes: the magic number, then offset and length of the PostScript at
    // bytes 4 and 8, and of the TIFF at 20 and 24. The section is 47 bytes long, so the preview
    // starts at 30 + 47 = 77. The fields left at zero say that there is no other preview.
    QByteArray dos(30, '\0');
    dos.replace(0, 4, QByteArray("\xC5\xD0\xD3\xC6", 4));
    qToLittleEndian(quint32(30), dos.data() + 4);
    qToLittleEndian(quint32(section.size()), dos.data() + 8);
    qToLittleEndian(quint32(30 + section.size()), dos.data() + 20);
    qToLittleEndian(quint32(tiff.data().size()), dos.data() + 24);
    const ImageConvert::LoadedImage preview =
        ImageConvert::loadImage(written("preview.eps", dos + section + tiff.data()));
    EXPECT_EQ(preview.image.size(), QSize(6, 3));
    EXPECT_EQ(preview.image.pixel(2, 1), qRgb(0, 255, 0));

    // The same PostScript without a preview has nothing to show. Only the EPS reader's own error
    // type is caught, so one rewrapped as ConvertError would escape and fail the test.
    try {
        ImageConvert::loadImage(written("vector.eps", section));
        ADD_FAILURE() << "a vector EPS loaded";
    } catch (const EPSImage::ReadError& error) {
        EXPECT_EQ(error.kind(), EPSImage::ReadError::Kind::vectorWithoutPreview);
    }
}

} // namespace
} // namespace tarnwick
