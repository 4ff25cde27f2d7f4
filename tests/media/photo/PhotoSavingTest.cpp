/*
 * Writes real picture files, loads them and saves them again through encode(), then reads the
 * resulting bytes back to see what a user would get. The checks cover the format chosen, the bit
 * depth, transparency, the metadata carried over from the source file and the refusal of a picture
 * that exceeds the budget. encode() takes the source's address beside its pixels because the
 * format, the notes and the name in an error come from that file.
 */
#include "media/photo/PhotoRenderer.h"

#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertPictures.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::PhotoRenderer {
namespace {

class PhotoSavingTest : public test::TempFolderTest {
protected:
    // A photo of two colours written as `name` in the format its extension
    // names, at 16 bits when `deep`.
    QUrl photo(const QString& name, bool deep = false) const
    {
        QImage image(64, 48, deep ? QImage::Format_RGBA64 : QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        // The left half is 200, 50, 10 in 8-bit terms, each multiplied by 257. Adding x to blue
        // makes steps that only 16 bits can hold: 2570 to 2601 all round to 10 in an 8-bit
        // picture.
        for (int x = 0; x < 32; ++x) {
            for (int y = 0; y < 48; ++y)
                image.setPixelColor(x, y, QColor::fromRgba64(QRgba64::fromRgba64(51400, 12850, 2570 + x, 65535)));
        }
        const QString path = temp / name;
        const QString ext = name.section(u'.', -1);
        // For a GIF this method calls itself with ".png" added, so "anim.gif" first becomes
        // "anim.gif.png". That name ends in png and takes the last branch, which ends the
        // recursion.
        if (ext == u"gif") {
            // Qt writes no GIF; ffmpeg makes one of the PNG.
            const QUrl png = photo(name + u".png"_s, deep);
            test::makeWithFfmpeg(path, {u"-i"_s, localPath(png)});
        } else if (ext == u"webp" || ext == u"heic") {
            // The landed encoders; a libheif without an HEVC encoder writes none.
            try {
                temp.file(name, ImageConvert::encode(image, *ImageFormat::fromExtension(ext), std::nullopt, name, 0.9));
            } catch (const ImageConvert::ConvertError&) {
                // An empty address tells the caller that this format cannot be written here; the
                // loop over the sources then skips it.
                return {};
            }
        } else {
            QImageWriter writer(path);
            EXPECT_TRUE(writer.write(image)) << name.toStdString() << ": " << writer.errorString().toStdString();
        }
        return fileURL(path);
    }

    static QImage decoded(const QByteArray& bytes) { return QImage::fromData(bytes); }

    // Asks the reader which pixel format the stored file has, without decoding it into an image
    // first. QBuffer wants an array it could write to, hence the local copy, which must live as
    // long as the buffer.
    static QImage::Format storedFormat(const QByteArray& bytes)
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        return QImageReader(&buffer).imageFormat();
    }
};

TEST_F(PhotoSavingTest, EachSourceIsSavedInItsFormatAndDepthOrTheOneThatKeepsTheEdit)
{
    const struct {
        const char* name;
        bool deep;
        ImageFormat expected;
        bool sixteenBit;
    } cases[] = {
        {"deep.png", true, ImageFormat::png, true},    {"deep.tif", true, ImageFormat::tiff, true},
        {"plain.png", false, ImageFormat::png, false}, {"photo.jpg", false, ImageFormat::jpeg, false},
        {"anim.gif", false, ImageFormat::png, false},  {"bitmap.bmp", false, ImageFormat::png, false},
        {"web.webp", false, ImageFormat::png, false},  {"phone.heic", false, ImageFormat::jpeg, false},
    };
    for (const auto& each : cases) {
        const QUrl source = photo(QString::fromLatin1(each.name), each.deep);
        if (source.isEmpty())
            continue;
        const ImageConvert::LoadedImage loaded = ImageConvert::loadImage(source);
        const auto [bytes, format] = encode(PhotoEdit{}, loaded.image, {}, source);
        EXPECT_EQ(format, each.expected) << each.name;
        const QImage::Format stored = storedFormat(bytes);
        // An opaque 16-bit file may be reported without alpha, as RGBX64, so both formats count as
        // deep.
        const bool deep = stored == QImage::Format_RGBA64 || stored == QImage::Format_RGBX64;
        EXPECT_EQ(deep, each.sixteenBit) << each.name << " " << stored;
        EXPECT_EQ(decoded(bytes).size(), QSize(64, 48)) << each.name;
    }
}

TEST_F(PhotoSavingTest, AJpegWithoutItsBackgroundBecomesATransparentPngAndOtherwiseStaysAnOpaqueJpeg)
{
    const QUrl source = photo(u"shot.jpg"_s);
    const QImage picture = ImageConvert::loadImage(source).image;
    PhotoEdit hidden;
    hidden.backgroundVisible = false;
    PhotoLayer badge;
    badge.id = QUuid::createUuid();
    badge.kind = PhotoLayer::ShapeStyle{false, 0xFF0000, std::nullopt, 0, 0};
    // The badge covers 8 to 24 on both axes. Its centre must stay pure red, while (60, 40) lies
    // outside it, where only the hidden background was, and must be clear.
    badge.center = {16, 16};
    badge.size = {16, 16};
    hidden.layers = {badge};
    const auto [cutOut, cutFormat] = encode(hidden, picture, {}, source);
    EXPECT_EQ(cutFormat, ImageFormat::png);
    const QImage cut = decoded(cutOut);
    EXPECT_EQ(cut.pixelColor(60, 40).alpha(), 0);
    EXPECT_EQ(cut.pixelColor(16, 16), QColor(Qt::red));

    const auto [whole, wholeFormat] = encode(PhotoEdit{}, picture, {}, source);
    EXPECT_EQ(wholeFormat, ImageFormat::jpeg);
    EXPECT_FALSE(decoded(whole).hasAlphaChannel());
}

TEST_F(PhotoSavingTest, TheSourcesNotesAndResolutionTravelAndThePictureIsUpright)
{
    const QUrl source = photo(u"trip.jpg"_s);
    {
        QImage stated = ImageConvert::loadImage(source).image;
        QImageWriter writer(localPath(source), "jpeg");
        // 11811 dots per metre × 0.0254 is 300 dots per inch, the value expected at the end. The
        // pixels are written before the Exif notes because the writer replaces the whole file.
        stated.setDotsPerMeterX(11811);
        stated.setDotsPerMeterY(11811);
        ASSERT_TRUE(writer.write(stated));
        auto image = Exiv2::ImageFactory::open(nativePath(source).toStdString());
        image->readMetadata();
        image->exifData()["Exif.Image.Make"] = "Tarnwick Test Camera";
        // Orientation 6 asks for a quarter turn when shown, so the stored 64 × 48 loads as 48 ×
        // 64.
        image->exifData()["Exif.Image.Orientation"] = uint16_t(6);
        image->writeMetadata();
    }
    const QImage upright = ImageConvert::loadImage(source).image;
    ASSERT_EQ(upright.size(), QSize(48, 64)) << "the loader turned it";
    const auto [bytes, format] = encode(PhotoEdit{}, upright, {}, source);
    auto copy = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
    copy->readMetadata();
    const Exiv2::ExifData& exif = copy->exifData();
    ASSERT_NE(exif.findKey(Exiv2::ExifKey("Exif.Image.Make")), exif.end());
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Make"))->toString(), "Tarnwick Test Camera");
    // The pixels saved are already upright. If the 6 were carried over, a viewer would turn them a
    // second time, so the tag must be 1 or absent.
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    EXPECT_TRUE(orientation == exif.end() || orientation->toLong() == 1);
    const ImageConvert::LoadedImage saved = ImageConvert::decodeImage(bytes, u"trip.jpg"_s, 0, true);
    EXPECT_EQ(saved.image.size(), QSize(48, 64));
    ASSERT_TRUE(saved.dpi);
    EXPECT_NEAR(*saved.dpi, 300, 0.5);
}

TEST_F(PhotoSavingTest, APictureTooLargeToDrawIsRefusedWithTheFilesName)
{
    const QUrl source = photo(u"big.png"_s);
    try {
        // The last argument is the budget, and 64 × 48 is already 3072 pixels against 1024.
        // encode() has to throw here; returning counts as a failure.
        encode(PhotoEdit{}, ImageConvert::loadImage(source).image, {}, source, 1024);
        ADD_FAILURE() << "saved past the budget";
    } catch (const ImageConvert::ConvertError& error) {
        EXPECT_EQ(error.reason(), ImageConvert::ConvertError::Reason::writeFailed);
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"big.png"_s)) << error.what();
    }
}

} // namespace
} // namespace tarnwick::PhotoRenderer
