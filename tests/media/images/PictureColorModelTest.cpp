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
    head += QByteArray("\xFF\xE1", 2) + char((padding + 2) >> 8) + char((padding + 2) & 0xff) + QByteArray(padding, 'E');
    head += QByteArray("\xFF\xFF\xC2\x00\x0B\x08\x00\x10\x00\x10", 10) + char(components);
    return head + QByteArray("\x01\x11\x00", 3);
}

QByteArray tiffBigEndian(quint8 photometric)
{
    return QByteArray("MM\0*\0\0\0\x08\0\x01\x01\x06\0\x03\0\0\0\x01\0", 19) + char(photometric) + QByteArray(6, '\0');
}

TEST(PictureColorModelTest, TheHeadTellsTheColourModel)
{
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
        {"BMP", saved(QImage::Format_RGB32, "BMP"), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(PictureColorModel::of(row.head), row.model) << row.what;
}

} // namespace
} // namespace tarnwick
