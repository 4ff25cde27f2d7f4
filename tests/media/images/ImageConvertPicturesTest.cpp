/*
 * Checks decoding, turning, choosing and scaling of pictures by building small inputs in memory or
 * in a temporary folder and comparing the resulting size, format and chosen pixels. Inputs come
 * from Qt's writers, from command-line tools, or from bytes patched by hand where a header must
 * lie. Most patched files start out valid, so that one changed field is what the decoder has to
 * cope with. Where an image should pass through untouched, the tests compare cache keys instead of
 * pixels. The tests that run outside programs need them at their fixed paths under /usr/bin.
 */
#include "media/images/ImageConvertPictures.h"

#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertIcons.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/MediaFixtures.h"
#include "support/PeakMemory.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QTransform>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ImageConvert {
namespace {

// Encodes in memory, so the tests can patch header bytes before decoding. A failed write marks the
// test as failed but still returns whatever reached the buffer.
QByteArray png(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(image));
    return buffer.data();
}

QImage solid(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Compares red, green and blue separately and ignores alpha, so transparency needs its own check.
// The default slack of 40 leaves room for JPEG loss yet still separates the colours used here:
// Qt::gray has a red of 160, which is 95 away from the 255 of Qt::red. Lossless sources pass a
// slack of 0.
bool isColour(const QImage& image, int x, int y, QColor colour, int slack = 40)
{
    const QColor seen = image.pixelColor(x, y);
    return std::abs(seen.red() - colour.red()) <= slack && std::abs(seen.green() - colour.green()) <= slack
        && std::abs(seen.blue() - colour.blue()) <= slack;
}

class ImageConvertPicturesTest : public test::TempFolderTest {
protected:
    // A failure to open is recorded without ending the test, so the caller then goes on with empty
    // data.
    QByteArray fromFile(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // A file made by an outside program, given its arguments.
    QByteArray made(const QString& program, const QStringList& arguments, const QString& output)
    {
        // The program must write to the same path that is given as output: its arguments are
        // passed on as they are, and the result is read from that file once the run has ended.
        const auto run = ProcessRunner::run(program, arguments, {});
        EXPECT_EQ(run.status, 0) << run.errorText().toStdString();
        return fromFile(output);
    }

    // QImage picks the file format from the name's extension, so the name decides whether this
    // writes a PNG or a TIFF.
    QString saved(const QString& name, const QImage& image)
    {
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(ImageConvertPicturesTest, AJpegTurnedByItsOrientationComesUpright)
{
    // The stored top-left corner is red; orientation 6 shows the picture a
    // quarter turn clockwise, so that corner is shown at the top right.
    QImage stored = solid(4000, 3000, Qt::gray);
    // The red block is 400 pixels wide so that the samples, taken 100 pixels in from the edges,
    // stay clear of the blur JPEG leaves at its border.
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x)
            stored.setPixelColor(x, y, Qt::red);
    }
    const LoadedImage turned = decodeImage(test::jpegWithExif(stored, 6), u"turned.jpg"_s, 0, true);
    EXPECT_EQ(turned.image.size(), QSize(3000, 4000));
    // For orientation 6, shown (x, y) comes from stored (y, 2999 - x). So (2900, 100) reads stored
    // (100, 99), inside the red block, while (100, 100) reads stored (100, 2899), which is gray.
    EXPECT_TRUE(isColour(turned.image, 2900, 100, Qt::red));
    EXPECT_TRUE(isColour(turned.image, 100, 100, Qt::gray));

    const LoadedImage upright = decodeImage(test::jpegWithExif(stored, 1), u"upright.jpg"_s, 0, true);
    EXPECT_EQ(upright.image.size(), QSize(4000, 3000));
    EXPECT_TRUE(isColour(upright.image, 100, 100, Qt::red));
}

TEST_F(ImageConvertPicturesTest, EveryOrientationShowsThePictureAsExifDefinesIt)
{
    // Every pixel tells where it was stored, so any wrong turn, mirror or
    // misplaced band or tile shows; the large picture is turned in several
    // bands. Pictures of every size of pixel, and one of three bytes a
    // pixel, keep their format, colour space and resolution.
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_Grayscale8, QImage::Format_RGB16, QImage::Format_RGBA64,
                                      QImage::Format_RGB888};
    // The 3 x 2 picture covers sides shorter than any band or tile, and the 1100 x 700 one has
    // sides that are not powers of two, so partial blocks at the edges are covered too.
    for (const QSize storedSize : {QSize(3, 2), QSize(1100, 700)})
    for (const QImage::Format format : formats) {
        QImage marked(storedSize, QImage::Format_ARGB32);
        // Red and green hold the low bytes of x and y, and blue holds the rest: pixel (1099, 699)
        // gets red 75, green 187 and blue 4 * 16 + 2 = 66. Alpha stays between 249 and 255, so it
        // varies from pixel to pixel while premultiplying costs little colour.
        for (int y = 0; y < marked.height(); ++y) {
            for (int x = 0; x < marked.width(); ++x)
                marked.setPixel(x, y, qRgba(x % 256, y % 256, x / 256 * 16 + y / 256, 255 - (x + y) % 7));
        }
        QImage stored = marked.convertToFormat(format);
        // A colour space other than sRGB and two unequal resolutions are set so that a result
        // built with default values, or with its axes left unswapped, differs from the source.
        stored.setColorSpace(QColorSpace::DisplayP3);
        stored.setDotsPerMeterX(3000);
        stored.setDotsPerMeterY(4000);
        const int w = stored.width();
        const int h = stored.height();
        // Where each shown pixel (x, y) comes from in the stored picture.
        const std::function<QPoint(int, int)> source[9] = {
            {},
            [&](int x, int y) { return QPoint(x, y); },
            [&](int x, int y) { return QPoint(w - 1 - x, y); },
            [&](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); },
            [&](int x, int y) { return QPoint(x, h - 1 - y); },
            [&](int x, int y) { return QPoint(y, x); },
            [&](int x, int y) { return QPoint(y, h - 1 - x); },
            [&](int x, int y) { return QPoint(w - 1 - y, h - 1 - x); },
            [&](int x, int y) { return QPoint(w - 1 - y, x); },
        };
        // The table is indexed by the EXIF number itself, so slot 0 is an empty function that must
        // not be called. For orientation 6 and the 3 x 2 picture, shown (1, 0) comes from stored
        // (0, 2 - 1 - 1) = (0, 0): the top-left corner moves to the top right.
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const QImage shown = uprighted(stored, orientation);
            // This has to be an assertion that stops the test, because with a wrong size the
            // lookups below would reach outside the stored picture. Orientations 5 to 8 swap the
            // sides.
            ASSERT_EQ(shown.size(), orientation >= 5 ? stored.size().transposed() : stored.size()) << orientation;
            EXPECT_EQ(shown.format(), format);
            EXPECT_EQ(shown.colorSpace(), stored.colorSpace());
            // When the sides swap, the vertical resolution must become the stored horizontal one,
            // 3000.
            EXPECT_EQ(shown.dotsPerMeterY(), orientation >= 5 ? 3000 : 4000);
            // The count rises only on a mismatch, since the comparison comes first in the
            // condition. The first three mismatches are reported one by one and the rest only
            // counted, which keeps a wholly wrong turn from printing hundreds of thousands of
            // lines.
            int wrong = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    if (shown.pixelColor(x, y) != stored.pixelColor(source[orientation](x, y)) && wrong++ < 3)
                        ADD_FAILURE() << "orientation " << orientation << " at " << x << "," << y << " in format "
                                      << format;
                }
            }
            EXPECT_EQ(wrong, 0) << "orientation " << orientation << " of " << w << " x " << h << " in format "
                                << format;
        }
        // Orientation 1 is already upright and the others lie outside 1 to 8. An equal cache key
        // shows that the same pixel data is handed back rather than an equal copy.
        for (const int same : {0, 1, 9, -3})
            EXPECT_EQ(uprighted(stored, same).cacheKey(), stored.cacheKey()) << same;
    }
}

TEST_F(ImageConvertPicturesTest, ALargePictureTurnsAsQtTurnsIt)
{
    // Large enough for the turned copy to sit on huge pages.
    QImage stored(2001, 1500, QImage::Format_RGB32);
    // At four bytes a pixel this picture takes 2001 * 1500 * 4 = 12,006,000 bytes. The odd width
    // also leaves a remainder for any block size that is a power of two.
    for (int y = 0; y < stored.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(stored.scanLine(y));
        for (int x = 0; x < stored.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
    }
    // Only the pure turns are compared, as mirrored orientations have no angle. Positive degrees
    // turn clockwise in Qt because y points down, so orientation 6 pairs with 90.
    for (const auto& [orientation, degrees] : {std::pair{6, 90}, std::pair{3, 180}, std::pair{8, 270}}) {
        const QImage shown = uprighted(stored, orientation);
        EXPECT_TRUE(shown == stored.transformed(QTransform().rotate(degrees))) << orientation;
    }
}

TEST_F(ImageConvertPicturesTest, PalettePicturesBecomeRGBOrRGBAByTheEntriesInUse)
{
    const QByteArray opaqueGif =
        made(u"/usr/bin/convert"_s, {u"-size"_s, u"4x4"_s, u"xc:red"_s, temp / u"opaque.gif"_s}, temp / u"opaque.gif"_s);
    // The +append argument joins the two 2 x 4 tiles side by side into a 4 x 4 picture: columns 0
    // and 1 are red, columns 2 and 3 transparent.
    const QByteArray clearGif = made(u"/usr/bin/convert"_s,
                                     {u"-size"_s, u"2x4"_s, u"xc:red"_s, u"xc:none"_s, u"+append"_s,
                                      temp / u"clear.gif"_s},
                                     temp / u"clear.gif"_s);
    const QImage opaque = decodeImage(opaqueGif, u"opaque.gif"_s, 0, true).image;
    EXPECT_FALSE(opaque.hasAlphaChannel());
    EXPECT_TRUE(isColour(opaque, 1, 1, Qt::red, 0));
    const QImage clear = decodeImage(clearGif, u"clear.gif"_s, 0, true).image;
    ASSERT_EQ(clear.size(), QSize(4, 4));
    EXPECT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(clear.pixel(3, 1)), 0);
    EXPECT_EQ(qAlpha(clear.pixel(0, 1)), 255);

    // A palette with a transparent entry that no pixel uses stays opaque.
    QImage palette(3, 3, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 255, 255), qRgba(0, 0, 0, 0)});
    palette.fill(0);
    EXPECT_EQ(expandIndexed(palette).format(), QImage::Format_RGB32);
    // One pixel now uses the transparent entry, so the same colour table must give a picture with
    // alpha. Its word is 0, and the pixels on entry 0 stay opaque blue.
    palette.setPixel(2, 2, 1);
    const QImage expanded = expandIndexed(palette);
    EXPECT_TRUE(expanded.hasAlphaChannel());
    EXPECT_EQ(expanded.pixel(2, 2), 0u);
    EXPECT_EQ(expanded.pixel(0, 0), qRgba(0, 0, 255, 255));
}

TEST_F(ImageConvertPicturesTest, TheLargestIconAndThePrimaryTiffPageAreChosen)
{
    // Entries of 16, 256 and 32 pixels in that order, each its own colour.
    const QStringList entries{saved(u"16.png"_s, solid(16, 16, Qt::red)), saved(u"256.png"_s, solid(256, 256, Qt::green)),
                              saved(u"32.png"_s, solid(32, 32, Qt::blue))};
    const QByteArray ico = made(u"/usr/bin/convert"_s, entries + QStringList{temp / u"three.ico"_s}, temp / u"three.ico"_s);
    // The largest entry sits in the middle, so neither taking the first nor the last entry would
    // pass. Below, index 0 with the last argument true still yields the 256 entry, while index 2
    // with false yields exactly the third one.
    EXPECT_EQ(bestImageIndex(ico, u"three.ico"_s), 1);
    const QImage best = decodeImage(ico, u"three.ico"_s, 0, true).image;
    EXPECT_EQ(best.size(), QSize(256, 256));
    EXPECT_TRUE(isColour(best, 100, 100, Qt::green, 0));
    EXPECT_EQ(decodeImage(ico, u"three.ico"_s, 2, false).image.size(), QSize(32, 32));

    // An entry whose data lies past the end of the file is passed over.
    QByteArray lying = ico;
    // The directory has a 6-byte header and 16-byte entries, and an entry's data offset is 12
    // bytes in. The second entry's offset is therefore at 6 + 16 + 12 = 34. With the 256 entry
    // unreadable, the 32 one is the largest left.
    qToLittleEndian(quint32(0xFFFFFF00), lying.data() + 6 + 16 + 12);
    EXPECT_EQ(decodeImage(lying, u"lying.ico"_s, 0, true).image.size(), QSize(32, 32));

    // Our own writer's ICO gives its 256 entry.
    const QByteArray ours = icoData(solid(300, 300, Qt::green), u"ours.ico"_s);
    EXPECT_EQ(decodeImage(ours, u"ours.ico"_s, 0, true).image.size(), QSize(256, 256));

    // The main page is both first and larger than the thumbnail page, and the two differ in size
    // so that the size alone tells which page was decoded.
    const QString main = saved(u"main.tif"_s, solid(40, 30, Qt::green));
    const QString thumbnail = saved(u"thumb.tif"_s, solid(8, 6, Qt::red));
    const QByteArray tiff =
        made(u"/usr/bin/tiffcp"_s, {main, thumbnail, temp / u"both.tif"_s}, temp / u"both.tif"_s);
    const QImage primary = decodeImage(tiff, u"both.tif"_s, 0, true).image;
    EXPECT_EQ(primary.size(), QSize(40, 30));
    EXPECT_EQ(decodeImage(tiff, u"both.tif"_s, 1, false).image.size(), QSize(8, 6));
    // Two pages allow only the indexes 0 and 1, so one past the end and a negative index must both
    // throw instead of falling back to another page.
    EXPECT_THROW(decodeImage(tiff, u"both.tif"_s, 2, false), ConvertError);
    EXPECT_THROW(decodeImage(tiff, u"both.tif"_s, -1, false), ConvertError);
}

TEST_F(ImageConvertPicturesTest, HostileIconFilesFailWithinBoundedMemory)
{
    // The header announces 65,535 entries, whose directory alone would take 1,048,560 bytes, but
    // only 64 bytes follow. Those make four entries whose size and offset fields both read
    // 0x01010101, far beyond the end.
    QByteArray manyEntries(6, '\0');
    qToLittleEndian(quint16(1), manyEntries.data() + 2);
    qToLittleEndian(quint16(65535), manyEntries.data() + 4);
    manyEntries += QByteArray(64, '\x01');
    // Both the file length and the length of its one element claim about two gigabytes, while only
    // the first 40 bytes of a small PNG follow.
    QByteArray hugeIcns("icns");
    hugeIcns += QByteArray("\x7F\xFF\xFF\xF0ic10\x7F\xFF\xFF\x00", 12) + png(solid(8, 8, Qt::red)).left(40);
    QByteArray hugePng = png(solid(2, 2, Qt::red));
    // Width starts at byte 16, after the 8-byte signature, the 4-byte chunk length and the 4-byte
    // type. At four bytes a pixel, a million by a million would need 4 terabytes. The checksum
    // written below covers 17 bytes from byte 12, the type and 13 bytes of fields, and so lies at
    // byte 29.
    qToBigEndian(quint32(1'000'000), hugePng.data() + 16);  // IHDR width and height
    qToBigEndian(quint32(1'000'000), hugePng.data() + 20);
    // The header's checksum covers its type and fields, so the decoder
    // believes the size.
    qToBigEndian(quint32(::crc32(0, reinterpret_cast<const Bytef*>(hugePng.constData() + 12), 17)),
                 hugePng.data() + 29);
    // A one-entry icon that is consistent in itself: the data size at byte 14 is the true one and
    // the offset at byte 18 is 22, right behind the directory. Only the size inside the PNG is
    // absurd, so checks on the directory cannot reject it.
    QByteArray bombIco(6 + 16, '\0');
    qToLittleEndian(quint16(1), bombIco.data() + 2);
    qToLittleEndian(quint16(1), bombIco.data() + 4);
    qToLittleEndian(quint32(hugePng.size()), bombIco.data() + 6 + 8);
    qToLittleEndian(quint32(6 + 16), bombIco.data() + 6 + 12);
    bombIco += hugePng;

    const test::PeakMemory memory;
    const struct {
        const char* name;
        QByteArray data;
    } table[] = {{"many.ico", manyEntries}, {"huge.icns", hugeIcns}, {"bomb.ico", bombIco}};
    for (const auto& row : table) {
        // Only ConvertError is caught, so any other exception fails the test. The message must
        // carry the name passed in, as the decoder is given bytes and no path.
        try {
            decodeImage(row.data, QString::fromLatin1(row.name), 0, true);
            ADD_FAILURE() << row.name << " decoded";
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.reason(), ConvertError::Reason::unreadable);
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(row.name))) << error.what();
        }
    }
    // The bound of 134,217,728 bytes is checked only where the measurement works; elsewhere the
    // test still checks the errors.
    if (memory.works()) {
        EXPECT_LT(memory.growth(), 128 * 1024 * 1024);
    }
}

TEST_F(ImageConvertPicturesTest, ATiffWhosePagesLoopIsReadOnce)
{
    // The first page's "next page" offset points back at itself.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "tiff").write(solid(5, 4, Qt::green)));
    QByteArray tiff = buffer.data();
    // The offsets below are read and written as little-endian, which is right only for a file
    // starting with II.
    ASSERT_TRUE(tiff.startsWith(QByteArray("II*\0", 4)));
    const quint32 first = qFromLittleEndian<quint32>(tiff.constData() + 4);
    const quint16 entries = qFromLittleEndian<quint16>(tiff.constData() + first);
    // A directory is a 2-byte count, 12 bytes for each entry and then the offset of the next
    // directory. With 10 entries, for example, that offset would lie 122 bytes after the
    // directory's start.
    qToLittleEndian(first, tiff.data() + first + 2 + 12 * entries);
    const QString path = temp.file(u"loop.tif"_s, tiff);

    EXPECT_EQ(decodeImage(tiff, u"loop.tif"_s, 0, true).image.size(), QSize(5, 4));
    const QList<LoadedImage> pages = loadPages(fileURL(path));
    // The list must hold a page before front() may be called, so a wrong count stops the test
    // here.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.front().image.size(), QSize(5, 4));
}

TEST_F(ImageConvertPicturesTest, PixelWordsAreStraightARGBRoundedToTheNearest)
{
    // Premultiplied colours are divided by alpha and rounded: in 0xC8646464 alpha is 200 and each
    // colour 100, so 100 * 255 / 200 = 127.5 becomes 128, or 0x80. In 0x03010203 the colours 1, 2
    // and 3 over alpha 3 become 85, 170 and 255. Straight ARGB32 keeps the colour of a fully
    // transparent pixel.
    const struct {
        QImage::Format format;
        QRgb stored;
        std::uint32_t word;
    } table[] = {
        {QImage::Format_ARGB32_Premultiplied, 0x00000000, 0x00000000},
        {QImage::Format_ARGB32_Premultiplied, 0x80800000, 0x80FF0000},
        {QImage::Format_ARGB32_Premultiplied, 0xC8646464, 0xC8808080},
        {QImage::Format_ARGB32_Premultiplied, 0x03010203, 0x0355AAFF},
        {QImage::Format_ARGB32_Premultiplied, 0xFF123456, 0xFF123456},
        {QImage::Format_ARGB32, 0x00FF0000, 0x00FF0000},
        {QImage::Format_ARGB32, 0x80123456, 0x80123456},
        {QImage::Format_RGB32, 0xFF654321, 0xFF654321},
    };
    for (const auto& row : table) {
        QImage image(2, 1, row.format);
        // The word goes straight into the scan line, because setPixel would convert a straight
        // colour to the image's own format first.
        reinterpret_cast<QRgb*>(image.scanLine(0))[0] = row.stored;
        reinterpret_cast<QRgb*>(image.scanLine(0))[1] = 0xFF000000;
        const PixelWords words = pixels(image);
        EXPECT_EQ(words.width, 2);
        EXPECT_EQ(words.height, 1);
        ASSERT_EQ(words.words.size(), 2u);
        EXPECT_EQ(words.words[0], row.word) << std::hex << row.stored;
    }
    // A 16-bit picture is drawn down to the same words.
    QImage deep(1, 1, QImage::Format_RGBA64);
    deep.setPixelColor(0, 0, QColor(255, 0, 0, 128));
    EXPECT_EQ(pixels(deep).words.front(), 0x80FF0000u);
}

TEST_F(ImageConvertPicturesTest, PixelWordsMakeAStraightPictureAndBack)
{
    // Five words for six pixels leave the last one missing. 0x11223344 shows that the picture is
    // kept straight: premultiplied by alpha 17, its red of 34 would be stored as 2 and come back
    // as 30.
    const std::vector<std::uint32_t> words{0x80FF0000, 0x00000000, 0xFF00FF00, 0x11223344, 0xFFFFFFFF};
    const std::optional<QImage> image = imageFromPixels(words, 3, 2);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(3, 2));
    EXPECT_EQ(image->colorSpace(), QColorSpace(QColorSpace::SRgb));
    std::vector<std::uint32_t> expected = words;
    expected.push_back(0);  // the missing last word is transparent black
    EXPECT_EQ(pixels(*image).words, expected);
    // Too few words are filled up, but one word too many is refused, and so is an empty side.
    EXPECT_FALSE(imageFromPixels(std::vector<std::uint32_t>(7, 0), 3, 2).has_value());
    EXPECT_FALSE(imageFromPixels(words, 0, 2).has_value());
}

TEST_F(ImageConvertPicturesTest, SvgsAreDrawnAtLeast1024AndAtMostTheCap)
{
    // The left half red, the right half empty.
    const auto svg = [](int width, int height) {
        const QString w = QString::number(width);
        const QString h = QString::number(height);
        return (u"<svg xmlns='http://www.w3.org/2000/svg' width='"_s + w + u"' height='"_s + h + u"' viewBox='0 0 "_s + w
                + ' ' + h + u"'><rect x='0' y='0' width='"_s + QString::number(width / 2) + u"' height='"_s + h
                + u"' fill='red'/></svg>"_s)
            .toUtf8();
    };
    // The longer side is raised to 1024 if it is smaller and cut to 16384 if larger, and the other
    // side follows in proportion. For 100,000 x 1000 the height is 1000 * 0.16384 = 163.84,
    // rounded to 164; for a height of 10 it is 1.64, rounded to 2.
    const struct {
        int width;
        int height;
        QSize size;
    } table[] = {
        {100, 50, {1024, 512}},
        {2000, 1000, {2000, 1000}},
        {100'000, 1000, {16384, 164}},
        {100'000, 10, {16384, 2}},
    };
    for (const auto& row : table) {
        const QImage image = rasterizeVector(svg(row.width, row.height), u"art.svg"_s);
        EXPECT_EQ(image.size(), row.size) << row.width;
        // The samples at a quarter and three quarters of the width lie in the middle of each half,
        // away from the edge of the rectangle, so an exact match is fair at every size.
        EXPECT_TRUE(isColour(image, image.width() / 4, image.height() / 2, Qt::red, 0)) << row.width;
        EXPECT_EQ(qAlpha(image.pixel(image.width() * 3 / 4, image.height() / 2)), 0) << row.width;
    }
    // The second document is well-formed XML with a width of 0, which leaves no proportion to
    // scale by.
    for (const QByteArray& broken : {QByteArray("not an svg"), svg(0, 10)}) {
        try {
            rasterizeVector(broken, u"broken.svg"_s);
            ADD_FAILURE() << broken.constData();
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.reason(), ConvertError::Reason::unreadable);
        }
    }
    // A caller that wants a small picture gets it drawn small, never first
    // at the cap (a square of 100,000 points would be a gigabyte).
    const struct {
        int width;
        int height;
        int largest;
        QSize size;
    } fitted[] = {
        {100'000, 100'000, 768, {768, 768}},
        {100, 50, 256, {256, 128}},
        {100, 50, 2048, {1024, 512}},
        {100'000, 1000, 50'000, {16384, 164}},
    };
    // The wanted size is a limit, not a target: 100 x 50 shrinks to 256 x 128 when asked for 256,
    // but asking for 2048 still gives 1024 x 512. Asking for 50,000 does not lift the cap of
    // 16384.
    for (const auto& row : fitted) {
        const QImage image = rasterizeVector(svg(row.width, row.height), u"art.svg"_s, row.largest);
        EXPECT_EQ(image.size(), row.size) << row.width << " " << row.largest;
        EXPECT_TRUE(isColour(image, image.width() / 4, image.height() / 2, Qt::red, 0)) << row.width;
    }
    const QString file = temp.file(u"logo.svg"_s, svg(100, 50));
    EXPECT_EQ(loadImage(fileURL(file)).image.size(), QSize(1024, 512));
    EXPECT_EQ(loadImage(fileURL(file), 256).image.size(), QSize(256, 128));
}

TEST_F(ImageConvertPicturesTest, ScalingRoundsEachSideAndKeepsAtLeastOnePixel)
{
    // The number is the length of the longer side, and it enlarges as well as shrinks. For 3 x 2
    // at 4 the height is 2 * 4 / 3 = 2.67, rounded to 3. For 1000 x 1 at 16 it is 0.016, which
    // would round to 0 and is kept at 1.
    EXPECT_EQ(scaled(solid(200, 100, Qt::red), 128).size(), QSize(128, 64));
    EXPECT_EQ(scaled(solid(3, 2, Qt::red), 4).size(), QSize(4, 3));
    EXPECT_EQ(scaled(solid(1000, 1, Qt::red), 16).size(), QSize(16, 1));
    EXPECT_TRUE(scaled(QImage(), 16).isNull());
}

TEST_F(ImageConvertPicturesTest, FlatteningPutsWhiteBehindTransparency)
{
    // The transparent pixel is stored as black with alpha 0, so merely dropping the alpha channel
    // would show black where white is expected.
    QImage image = solid(2, 1, Qt::transparent, QImage::Format_ARGB32);
    image.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const QImage flat = flattenedOnWhite(image);
    EXPECT_FALSE(flat.hasAlphaChannel());
    EXPECT_EQ(flat.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(flat.pixel(1, 0), qRgb(0, 0, 255));
    // A picture without alpha needs no white behind it and must come back sharing the same pixel
    // data.
    const QImage opaque = solid(2, 1, Qt::red);
    EXPECT_EQ(flattenedOnWhite(opaque).cacheKey(), opaque.cacheKey());
}

} // namespace
} // namespace tarnwick::ImageConvert
