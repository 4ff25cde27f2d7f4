/*
 * Runs reduceImage on small generated pictures saved in a temporary folder and decodes the bytes
 * that come back. Because the pictures are generated, a test can encode the same one itself, read
 * off the byte count at a known quality and set its target just above, below or between such
 * sizes. The fixture's helpers load a file and pass on its real size; tests that need a made-up
 * size or a picture unlike the file call reduceImage directly. Refusals arrive as a thrown
 * CompressError, whose reason and wording are compared.
 */
#include "media/compressor/ImageReduction.h"

#include "media/compressor/CompressError.h"
#include "media/compressor/Compressor.h"
#include "media/compressor/ImageEncoder.h"
#include "platform/process/ProcessRunner.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>

// The metadata library of this release hands out std::auto_ptr, which
// C++20 marks deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// Far above anything these pictures encode to. As a target it takes size out of the question, so a
// refusal has to have another cause.
constexpr qint64 kAnySize = 1'000'000'000;

// Grain that lossless encoders keep at full cost and JPEG does not.
QImage grain(QSize size, bool alpha = false)
{
    // The flag changes just the pixel format. The pixels are written with alpha 255 either way, so
    // a test that needs transparency has to clear one itself.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int row = 0; row < size.height(); ++row) {
        // Red climbs by 2 a column and wraps at 256, with 0 to 39 of noise added: column 130
        // starts from 260 and ends up between 4 and 43.
        for (int column = 0; column < size.width(); ++column)
            image.setPixel(column, row,
                           qRgba((column * 2 + random.bounded(40)) % 256, (row * 2 + random.bounded(40)) % 256,
                                 random.bounded(60), 255));
    }
    return image;
}

QImage decoded(const QByteArray& data, QByteArray* format = nullptr)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before read(), while the reader still stands at the start of the data and can tell the
    // format from its bytes.
    if (format)
        *format = reader.format();
    return reader.read();
}

QByteArray probe(const QImage& picture, ImageFormat format, std::optional<double> quality)
{
    const std::optional<QByteArray> data = encodePicture(picture, format, quality, std::nullopt, {});
    // ASSERT returns without a value, so it can't be used in a function that returns one. A failed
    // encode is recorded here and goes on as an empty array.
    EXPECT_TRUE(data);
    return data.value_or(QByteArray());
}

class ImageReductionTest : public test::TempFolderTest {
protected:
    QUrl written(const QString& name, const QByteArray& content)
    {
        QFile file(temp / name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return fileURL(temp / name);
    }
    QUrl saved(const QString& name, const QImage& picture)
    {
        EXPECT_TRUE(picture.save(temp / name));
        return fileURL(temp / name);
    }
    // What reduceImage makes of the file, decoded as its caller would.
    ImageResult reduced(const QUrl& source, qint64 target, bool allowJPEG = true,
                        ImageMethod method = ImageMethod::compression, bool lock = false)
    {
        const QImage picture(localPath(source));
        const qint64 size = QFile(localPath(source)).size();
        return reduceImage(picture, std::nullopt, source, size, target, allowJPEG, method, lock);
    }
    // Turns the expected throw into a value to inspect. An exception of another type isn't caught
    // here and fails the test by itself.
    CompressError refusal(const QUrl& source, qint64 target, bool allowJPEG = true,
                          ImageMethod method = ImageMethod::compression, bool lock = false)
    {
        try {
            reduced(source, target, allowJPEG, method, lock);
        } catch (const CompressError& error) {
            return error;
        }
        ADD_FAILURE() << "no refusal for " << source.fileName().toStdString();
        return CompressError::cancelled();
    }
};

TEST_F(ImageReductionTest, ASourceOfSeveralPicturesIsRefusedWithTheirCount)
{
    QStringList pages;
    for (int page = 0; page < 3; ++page) {
        pages.append(temp / u"page-%1.tif"_s.arg(page));
        ASSERT_TRUE(grain({12 + page, 8}).save(pages.last()));
    }
    const auto joined = ProcessRunner::run(u"/usr/bin/tiffcp"_s, pages + QStringList{temp / u"scan.tif"_s}, {});
    ASSERT_EQ(joined.status, 0) << joined.errorText().toStdString();
    // A multi-picture JPEG is the pictures' files one after the other.
    QByteArray one;
    {
        QBuffer buffer(&one);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(grain({40, 30}).save(&buffer, "JPEG"));
    }
    const QUrl mpo = written(u"burst.jpg"_s, one + one);
    // The counterpart to the doubled file: the same JPEG bytes once must pass, which shows that
    // the refusal hangs on the count and not on the format.
    const QUrl single = written(u"single.jpg"_s, one);

    QList<std::pair<QUrl, int>> table{{fileURL(temp / u"scan.tif"_s), 3}, {mpo, 2}};
    // A HEIC burst, where this machine's libheif has an encoder for it.
    ASSERT_TRUE(grain({64, 48}).save(temp / u"frame.png"_s));
    const auto burst = ProcessRunner::run(
        u"/usr/bin/heif-enc"_s, {u"-o"_s, temp / u"burst.heic"_s, temp / u"frame.png"_s, temp / u"frame.png"_s}, {});
    if (burst.status == 0)
        table.append({fileURL(temp / u"burst.heic"_s), 2});
    for (const auto& [source, count] : table) {
        const CompressError error = refusal(source, kAnySize);
        EXPECT_EQ(error.reason(), CompressError::Reason::failed);
        EXPECT_EQ(error.message(),
                  source.fileName() + u": it has %1 pages or frames, and re-saving it would keep only the "
                                          u"first one, so it was left unchanged. Split it into single pictures "
                                          u"first (Convert), then reduce those."_s.arg(count));
    }
    EXPECT_FALSE(reduced(single, kAnySize).data.isEmpty());
}

// The source size is passed by hand and needn't match the file. If the best encode took 100,000
// bytes, source and target would be 200,000 and 200,000, then 300,000 and 100,000, then 300,000
// and 200,000.
TEST_F(ImageReductionTest, TheFirstQualityTriedDependsOnWhetherTheTargetIsBelowTheSource)
{
    const QImage picture = grain({200, 150});
    const QUrl source = saved(u"photo.jpg"_s, picture);
    // The second call uses this very size as its target, so encoding at 1.0 has to give the same
    // byte count again, and a result equal to the target has to count as fitting.
    const QByteArray best = probe(picture, ImageFormat::jpeg, 1.0);

    // A target at the source's size: 0.95 is tried first and, fitting, kept.
    const qint64 roomy = best.size() * 2;
    EXPECT_EQ(reduceImage(picture, std::nullopt, source, roomy, roomy, true, ImageMethod::compression, false).note,
              u"JPEG 95%, full size"_s);
    // A source said to be larger than the best encode, with a target that
    // the best encode meets: 1.0 is tried first and kept.
    const qint64 larger = best.size() * 3;
    EXPECT_EQ(reduceImage(picture, std::nullopt, source, larger, best.size(), true, ImageMethod::compression, false)
                  .note,
              u"JPEG 100%, full size"_s);
    // Well under a real reduction target.
    EXPECT_EQ(reduceImage(picture, std::nullopt, source, larger, best.size() * 2, true, ImageMethod::compression,
                          false)
                  .note,
              u"JPEG 100%, full size · best quality is already smaller than the target"_s);
}

TEST_F(ImageReductionTest, TheQualitySearchLandsBetweenTheQualitiesThatFitAndMiss)
{
    const QImage picture = grain({200, 150});
    const QUrl source = saved(u"photo.jpg"_s, picture);
    // Midway between the two sizes, so 50% fits and 60% misses. With 20,000 and 24,000 bytes the
    // target would be 22,000, and the search has to end within that span.
    const qint64 target = (probe(picture, ImageFormat::jpeg, 0.5).size() + probe(picture, ImageFormat::jpeg, 0.6).size()) / 2;
    const ImageResult result =
        reduceImage(picture, std::nullopt, source, kAnySize, target, true, ImageMethod::compression, false);
    EXPECT_LE(result.data.size(), target);
    const QRegularExpressionMatch match = QRegularExpression(u"^JPEG (\\d+)%, full size"_s).match(result.note);
    ASSERT_TRUE(match.hasMatch()) << result.note.toStdString();
    EXPECT_GE(match.captured(1).toInt(), 50);
    EXPECT_LE(match.captured(1).toInt(), 60);
    EXPECT_EQ(decoded(result.data).size(), picture.size());
    EXPECT_EQ(result.outExt, u"jpg"_s);
}

TEST_F(ImageReductionTest, AnOpaqueLosslessPictureBecomesJpegOnlyWhenAllowedAndOpaque)
{
    const QUrl opaque = saved(u"photo.png"_s, grain({120, 90}));
    const ImageResult jpeg = reduced(opaque, kAnySize);
    QByteArray format;
    EXPECT_EQ(decoded(jpeg.data, &format).size(), QSize(120, 90));
    EXPECT_EQ(format, "jpeg");
    EXPECT_EQ(jpeg.outExt, u"jpg"_s);
    EXPECT_EQ(jpeg.note, u"JPEG 95%, full size"_s);

    QImage holed = grain({120, 90}, true);
    // One clear pixel among 10,800 is enough to rule out JPEG, which has no transparency. With a
    // target this large, the refusal can't be about bytes.
    holed.setPixel(60, 45, qRgba(0, 0, 0, 0));
    const QUrl clear = saved(u"holed.png"_s, holed);
    EXPECT_EQ(refusal(clear, kAnySize).reason(), CompressError::Reason::needsResolution);
    EXPECT_EQ(refusal(clear, kAnySize).message(), u"holed.png is lossless — only Resolution can make it smaller."_s);
    EXPECT_EQ(refusal(opaque, kAnySize, false).reason(), CompressError::Reason::needsResolution);
}

TEST_F(ImageReductionTest, LockResolutionResavesLosslessAndKeepsTheSize)
{
    // The capital suffix shows whether outExt keeps the source's own spelling: PNG is expected,
    // not png.
    const QUrl png = saved(u"Logo.PNG"_s, grain({120, 90}));
    const ImageResult generous = reduced(png, kAnySize, false, ImageMethod::compression, true);
    EXPECT_TRUE(generous.lockedLossless);
    EXPECT_EQ(generous.outExt, u"PNG"_s);
    EXPECT_EQ(generous.note, u"lossless, full size"_s);
    EXPECT_EQ(decoded(generous.data).size(), QSize(120, 90));
    // A hundred bytes can't hold this picture without loss. Under the lock that isn't an error:
    // the full-size result comes back and its note says the target was missed.
    const ImageResult tight = reduced(png, 100, false, ImageMethod::resolution, true);
    EXPECT_EQ(tight.note, u"lossless, full size · kept full resolution — target not reached"_s);
    EXPECT_EQ(decoded(tight.data).size(), QSize(120, 90));

    // Resolution under Lock resolution searches the quality, never the size.
    const QUrl jpeg = saved(u"photo.jpg"_s, grain({120, 90}));
    // The same unreachable target for a JPEG shows where the quality search stops: at 20%,
    // returned and not thrown.
    const ImageResult locked = reduced(jpeg, 100, true, ImageMethod::resolution, true);
    EXPECT_EQ(locked.note, u"JPEG 20%, full size · kept full resolution — target not reached"_s);
    EXPECT_EQ(decoded(locked.data).size(), QSize(120, 90));

    // Formats this machine cannot write back whole are refused, each with
    // its own reason.
    const struct {
        const char* name;
        QString message;
    } table[] = {
        {"anim.gif", u"anim.gif: re-saving at full size failed"_s},
        {"scan.raw", u"scan.raw: Tarnwick can’t re-save this format at full size, and Lock resolution is on. "
                     u"Turn off Lock resolution and choose Resolution to make it smaller."_s},
    };
    for (const auto& row : table) {
        // No file of either name is written. The picture goes in as an argument and the two calls
        // differ in nothing but the URL, so the name decides which message comes.
        const QUrl source = fileURL(temp / QString::fromUtf8(row.name));
        try {
            reduceImage(grain({20, 20}), std::nullopt, source, kAnySize, kAnySize, false, ImageMethod::compression,
                        true);
            ADD_FAILURE() << row.name;
        } catch (const CompressError& error) {
            EXPECT_EQ(error.message(), row.message);
        }
    }
}

TEST_F(ImageReductionTest, ALockedTiffResaveKeepsWhetherItWasCompressed)
{
    // Bands that LZW packs well, with one pixel to find again.
    QImage bands(240, 180, QImage::Format_RGB32);
    // Integer division groups ten rows into a band: rows 20 to 29 give 2 * 12 = 24 for red. The
    // last band reaches 17 * 12 = 204, so the value fits a byte.
    for (int row = 0; row < bands.height(); ++row)
        std::fill_n(reinterpret_cast<QRgb*>(bands.scanLine(row)), bands.width(), qRgb(row / 10 * 12, 80, 200));
    bands.setPixel(7, 9, qRgb(1, 2, 3));
    const struct {
        const char* name;
        // Qt's TIFF writer takes 1 for LZW and 0 for none, while the tag in the file says 5 and 1
        // for the same two.
        int qtCompression;
        long tiffCompression;
    } table[] = {{"packed.tif", 1, 5}, {"plain.tif", 0, 1}};
    for (const auto& row : table) {
        const QString path = temp / QString::fromUtf8(row.name);
        QImageWriter writer(path, "tiff");
        writer.setCompression(row.qtCompression);
        ASSERT_TRUE(writer.write(bands));
        const ImageResult result = reduced(fileURL(path), kAnySize, false, ImageMethod::compression, true);
        EXPECT_TRUE(result.lockedLossless);
        EXPECT_EQ(decoded(result.data).pixel(7, 9), qRgb(1, 2, 3)) << row.name;
        // Exiv2 reads the memory it is given without copying it first, so result has to outlive
        // copy.
        auto copy = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(result.data.constData()),
                                              long(result.data.size()));
        copy->readMetadata();
        const auto compression = copy->exifData().findKey(Exiv2::ExifKey("Exif.Image.Compression"));
        ASSERT_NE(compression, copy->exifData().end()) << row.name;
        EXPECT_EQ(compression->toLong(), row.tiffCompression) << row.name;
    }
}

TEST_F(ImageReductionTest, ResolutionScalesDownAndNeverBelowSixteenPixels)
{
    const QImage picture = grain({400, 300});
    const QUrl jpeg = saved(u"photo.jpg"_s, picture);
    // A third of the full-size encode at 0.85, the quality the note reports. That quality can't
    // fit at 400 × 300, so the picture has to shrink.
    const qint64 target = probe(picture, ImageFormat::jpeg, 0.85).size() / 3;
    const ImageResult scaled = reduced(jpeg, target, true, ImageMethod::resolution);
    const QSize size = decoded(scaled.data).size();
    EXPECT_LT(size.width(), 400);
    EXPECT_LE(scaled.data.size(), target);
    EXPECT_EQ(scaled.note, u"scaled to %1 × %2 · JPEG 85%"_s.arg(size.width()).arg(size.height()));
    EXPECT_EQ(scaled.outExt, u"jpg"_s);

    // A thin BMP, whose bytes follow its pixels: the narrow side stops at 16.
    const QImage thin = grain({20, 400});
    const QUrl bmp = saved(u"strip.bmp"_s, thin);
    // Room for 16 × 100 pixels and 64 bytes more. Scaling both sides of 20 × 400 alike down to
    // 1,600 pixels takes a factor of about 0.447 and gives roughly 9 × 179, so a width of 16 shows
    // that the narrow side was held.
    const qint64 floor = probe(*redraw(thin, 16, 100), ImageFormat::bmp, std::nullopt).size() + 64;
    const ImageResult strip = reduced(bmp, floor, true, ImageMethod::resolution);
    EXPECT_EQ(decoded(strip.data).width(), 16);
    EXPECT_EQ(strip.outExt, u"bmp"_s);
    EXPECT_EQ(reduced(bmp, kAnySize, true, ImageMethod::resolution).note, u"already small enough"_s);
    // Ten bytes is less than the 14-byte header that opens a BMP file, so no picture size can get
    // there and the call has to give up.
    EXPECT_EQ(refusal(bmp, 10, true, ImageMethod::resolution).reason(), CompressError::Reason::notSmaller);

    // A picture of no known format is written as PNG.
    const QUrl unknown = written(u"scan.raw"_s, "not a picture");
    const ImageResult png = reduceImage(thin, std::nullopt, unknown, kAnySize, kAnySize, false,
                                        ImageMethod::resolution, false);
    QByteArray format;
    decoded(png.data, &format);
    EXPECT_EQ(format, "png");
    EXPECT_EQ(png.outExt, u"png"_s);
}

TEST_F(ImageReductionTest, ExifAndGpsTravelWithoutThePixelSizes)
{
    QByteArray plain;
    {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(grain({160, 120}).save(&buffer, "JPEG", 98));
    }
    const QUrl source = written(u"trip.jpg"_s, plain);
    {
        // In a block of its own, so the tags are written and the file let go before the source is
        // measured.
        auto image = Exiv2::ImageFactory::open(nativePath(source).toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        exif["Exif.Image.Make"] = "Tarnwick Test Camera";
        exif["Exif.Image.Orientation"] = uint16_t(1);
        // These two repeat the picture's dimensions inside the metadata. Carried over to a scaled
        // copy they would contradict its real size, so the checks below want them gone while
        // camera, date and position stay.
        exif["Exif.Photo.PixelXDimension"] = uint32_t(160);
        exif["Exif.Photo.PixelYDimension"] = uint32_t(120);
        exif["Exif.Photo.DateTimeOriginal"] = "2024:05:01 10:00:00";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        exif["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
        image->writeMetadata();
    }
    const ImageResult result = reduced(source, QFile(localPath(source)).size() / 2);
    ASSERT_FALSE(result.data.isEmpty());
    auto copy = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(result.data.constData()),
                                          long(result.data.size()));
    copy->readMetadata();
    const Exiv2::ExifData& exif = copy->exifData();
    // findKey looks without adding, whereas indexing as above creates a key that isn't there.
    const auto has = [&](const char* key) { return exif.findKey(Exiv2::ExifKey(key)) != exif.end(); };
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Make"))->toString(), "Tarnwick Test Camera");
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude"))->toString(), "52/1 30/1 0/1");
    EXPECT_TRUE(has("Exif.Photo.DateTimeOriginal"));
    EXPECT_FALSE(has("Exif.Photo.PixelXDimension"));
    EXPECT_FALSE(has("Exif.Photo.PixelYDimension"));
    EXPECT_FALSE(has("Exif.Image.Orientation"));
}

} // namespace
} // namespace tarnwick::Compressor
