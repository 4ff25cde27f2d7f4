/*
 * Checks what can be learned from the first bytes of a picture file without decoding it: colour
 * model, bits of a component, stored alpha and JFIF density. Helpers either let Qt write a tiny
 * real file or put together a bare header byte by byte, for cases Qt does not write or to cut one
 * short. Each table row pairs such a head with its answer, and an empty optional means that the
 * head does not tell.
 */
#include "media/images/PictureColorModel.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QByteArray saved(QImage::Format format, const char* type)
{
    QImage image(3, 3, format);
    // An indexed image needs a colour table before it is filled, as the fill value 0 is then an
    // index, here the red entry. In the other formats it is a raw pixel value.
    if (format == QImage::Format_Indexed8)
        image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, type);
    return bytes;
}

// A JPEG's head up to its frame header, after an APP1 segment of `padding`
// bytes: the frame header of a progressive picture with `components`.
QByteArray jpegHead(int components, int padding)
{
    QByteArray head("\xFF\xD8", 2);
    // A segment's length counts its own two bytes: a padding of 40000 gives 40002, written as 0x9C
    // 0x42. The frame header is thus reached only by skipping by that length.
    head += QByteArray("\xFF\xE1", 2) + char((padding + 2) >> 8) + char((padding + 2) & 0xff) + QByteArray(padding, 'E');
    // The additional 0xFF in front of the marker is a fill byte, which JPEG allows and a reader
    // must step over. After the marker come length 11, precision 8, and a height and width of 16.
    head += QByteArray("\xFF\xFF\xC2\x00\x0B\x08\x00\x10\x00\x10", 10) + char(components);
    // One component entry follows whatever the count says, in line with the length of 8 + 3 = 11,
    // so the answer has to come from the count byte.
    return head + QByteArray("\x01\x11\x00", 3);
}

// A Photoshop header of `depth` bits in colour `mode`.
QByteArray psdHead(quint16 depth, quint16 mode)
{
    QByteArray head("8BPS\0\x01", 6);
    head += QByteArray(6, '\0') + QByteArray("\0\x03", 2) + QByteArray("\0\0\0\x10\0\0\0\x10", 8);
    // The bytes before this add up to 22, so depth is at byte 22 and mode at 24, both big-endian.
    // Each char is joined to a QByteArray because two chars added together would give an int.
    head += char(depth >> 8) + QByteArray(1, char(depth & 0xFF)) + char(mode >> 8) + QByteArray(1, char(mode & 0xFF));
    return head;
}

// A JFIF segment with `units` and a horizontal density of `dots`.
QByteArray jfifHead(quint8 units, quint16 dots)
{
    QByteArray head("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x02", 13);
    // The units byte is at offset 13 and the horizontal density at 14 and 15. The vertical density
    // is fixed at 1, so mixing up the two axes shows.
    head += char(units) + QByteArray(1, char(dots >> 8)) + char(dots & 0xFF) + QByteArray("\0\x01\0\0", 4);
    return head + QByteArray("\xFF\xC0\0\x0B\x08\0\x10\0\x10\x01\x01\x11\0", 14);
}

QByteArray tiffBigEndian(quint8 photometric)
{
    // One directory entry, tag 0x0106 with a single SHORT. A value that short sits at the front of
    // its 4-byte field, so two of the six zero bytes fill up the field and the other four end the
    // directory list.
    return QByteArray("MM\0*\0\0\0\x08\0\x01\x01\x06\0\x03\0\0\0\x01\0", 19) + char(photometric) + QByteArray(6, '\0');
}

TEST(PictureColorModelTest, TheHeadTellsTheColourModel)
{
    // The long APP1 segment ends at byte 40006, so cutting at 30000 loses the frame header. A
    // palette counts as RGB because its entries are. Lab is named for Photoshop's mode 9, but
    // TIFF's photometric value 8 gives no answer.
    const struct {
        const char* what;
        QByteArray head;
        std::optional<QString> model;
    } table[] = {
        {"RGB JPEG", saved(QImage::Format_RGB32, "JPEG"), u"RGB"_s},
        {"gray JPEG", saved(QImage::Format_Grayscale8, "JPEG"), u"Gray"_s},
        {"CMYK progressive JPEG after Exif", jpegHead(4, 40000), u"CMYK"_s},
        {"JPEG cut before its frame", jpegHead(4, 40000).left(30000), std::nullopt},
        {"two-component JPEG", jpegHead(2, 10), std::nullopt},
        {"RGB PNG", saved(QImage::Format_ARGB32, "PNG"), u"RGB"_s},
        {"gray PNG", saved(QImage::Format_Grayscale8, "PNG"), u"Gray"_s},
        {"palette PNG", saved(QImage::Format_Indexed8, "PNG"), u"RGB"_s},
        {"TIFF by Qt", saved(QImage::Format_RGB32, "TIFF"), u"RGB"_s},
        {"separated TIFF", tiffBigEndian(5), u"CMYK"_s},
        {"black-is-zero TIFF", tiffBigEndian(1), u"Gray"_s},
        {"Lab TIFF", tiffBigEndian(8), std::nullopt},
        {"TIFF whose directory lies past the head", QByteArray("II*\0\xff\xff\0\0", 8), std::nullopt},
        {"GIF", "GIF89a\x03\x00\x03\x00", u"RGB"_s},
        {"HEIC", QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), u"RGB"_s},
        {"Photoshop CMYK", psdHead(8, 4), u"CMYK"_s},
        {"Photoshop Lab", psdHead(16, 9), u"Lab"_s},
        {"Photoshop multichannel", psdHead(8, 7), std::nullopt},
        {"BMP", saved(QImage::Format_RGB32, "BMP"), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(PictureColorModel::of(row.head), row.model) << row.what;
}

TEST(PictureColorModelTest, TheHeadTellsTheBitsOfAComponent)
{
    QImage deep(3, 3, QImage::Format_RGBA64);
    deep.fill(Qt::red);
    QByteArray deepPng;
    QBuffer buffer(&deepPng);
    buffer.open(QIODevice::WriteOnly);
    deep.save(&buffer, "PNG");
    // BitsPerSample as three SHORTs at an offset: 16, 16, 16.
    QByteArray sixteen("MM\0*\0\0\0\x08\0\x01\x01\x02\0\x03\0\0\0\x03\0\0\0\x1A\0\0\0\0\0\x10\0\x10\0\x10", 32);
    // Three SHORTs take 6 bytes and do not fit the 4-byte value field, so the field holds their
    // offset: 8 + 2 + 12 + 4 = 26, or 0x1A. A TIFF without the tag has 1 bit, the default of the
    // format. The 12-bit JPEG is made by changing the precision byte after the frame's length.
    const struct {
        const char* what;
        QByteArray head;
        std::optional<int> bits;
    } table[] = {
        {"JPEG", saved(QImage::Format_RGB32, "JPEG"), 8},
        {"12-bit JPEG frame", jpegHead(3, 10).replace(QByteArray("\xC2\x00\x0B\x08", 4), QByteArray("\xC2\x00\x0B\x0C", 4)), 12},
        {"JPEG cut before its frame", jpegHead(4, 40000).left(30000), std::nullopt},
        {"8-bit PNG", saved(QImage::Format_ARGB32, "PNG"), 8},
        {"16-bit PNG", deepPng, 16},
        {"palette PNG", saved(QImage::Format_Indexed8, "PNG"), std::nullopt},
        {"TIFF by Qt", saved(QImage::Format_RGB32, "TIFF"), 8},
        {"16-bit TIFF, values at an offset", sixteen, 16},
        {"TIFF without the tag", tiffBigEndian(1), 1},
        {"TIFF cut in its directory", tiffBigEndian(1).left(14), std::nullopt},
        {"Photoshop", psdHead(16, 3), 16},
        {"GIF", "GIF89a\x03\x00\x03\x00", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(PictureColorModel::bitsPerComponent(row.head), row.bits) << row.what;
}

TEST(PictureColorModelTest, AWebpsFirstChunkTellsWhetherItStoresAlpha)
{
    QImage clear(5, 4, QImage::Format_ARGB32);
    clear.fill(QColor(10, 20, 30, 40));
    QByteArray lossy;
    QBuffer lossyBuffer(&lossy);
    lossyBuffer.open(QIODevice::WriteOnly);
    // Qt's WebP writer is lossy below a quality of 100 and lossless at 100. The two store alpha
    // differently, so both kinds of first chunk are needed.
    clear.save(&lossyBuffer, "WEBP", 80);
    QByteArray lossless;
    QBuffer losslessBuffer(&lossless);
    losslessBuffer.open(QIODevice::WriteOnly);
    clear.save(&losslessBuffer, "WEBP", 100);
    // The RIFF header takes 12 bytes and a chunk header 8, so a cut at 18 falls inside the first
    // chunk's length field. A PNG gives no answer even though this one has alpha.
    const struct {
        const char* what;
        QByteArray head;
        std::optional<bool> alpha;
    } table[] = {
        {"lossy with alpha", lossy, true},
        {"lossless with alpha", lossless, true},
        {"lossy without", saved(QImage::Format_RGB32, "WEBP"), false},
        {"cut in its first chunk", lossy.left(18), std::nullopt},
        {"PNG", saved(QImage::Format_ARGB32, "PNG"), std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(PictureColorModel::alpha(row.head), row.alpha) << row.what;
    EXPECT_EQ(PictureColorModel::of(lossy), u"RGB"_s);
    EXPECT_EQ(PictureColorModel::bitsPerComponent(lossy), 8);
}

TEST(PictureColorModelTest, AJfifSegmentTellsTheResolutionInItsUnits)
{
    // Unit 1 is dots per inch and is returned as it stands; unit 2 is dots per centimetre, so 100
    // becomes 100 * 2.54 = 254. Unit 0 gives only the shape of a pixel, and a density of 0 is no
    // resolution. The cut at 12 bytes ends just before the units byte at offset 13 can be reached.
    EXPECT_EQ(PictureColorModel::jfifDensity(jfifHead(1, 300)), 300.0);
    EXPECT_EQ(PictureColorModel::jfifDensity(jfifHead(2, 100)), 254.0);
    EXPECT_FALSE(PictureColorModel::jfifDensity(jfifHead(0, 1))) << "a pixel aspect alone";
    EXPECT_FALSE(PictureColorModel::jfifDensity(jfifHead(1, 0)));
    EXPECT_FALSE(PictureColorModel::jfifDensity(jfifHead(1, 300).left(12))) << "cut in the segment";
    EXPECT_FALSE(PictureColorModel::jfifDensity(jpegHead(3, 10))) << "no JFIF segment";
    EXPECT_FALSE(PictureColorModel::jfifDensity(saved(QImage::Format_RGB32, "PNG")));
}

} // namespace
} // namespace tarnwick
