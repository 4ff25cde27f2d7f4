/*
 * Checks the icon sizes chosen for a picture, the placing of the picture in each square icon, and
 * the encoded files. Solid blue pictures are encoded to ICO or ICNS and decoded again, and the
 * area that is not transparent shows where the picture landed. EPS output is checked by searching
 * its bytes.
 */
#include "media/images/ImageConvertIcons.h"

#include "media/images/ImageConvert.h"
#include "media/images/ImageFormat.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ImageConvert {
namespace {

QImage solid(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    return image;
}

// Every entry of an icon file, read back by Qt's own ICO and ICNS readers.
QList<QImage> entries(const QByteArray& file, const char* format)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QList<QImage> images;
    for (int index = 0; index < reader.imageCount(); ++index) {
        // A fresh reader already stands at the first entry, so jumping is needed from the second
        // on.
        EXPECT_TRUE(index == 0 || reader.jumpToImage(index)) << index;
        QImage image;
        EXPECT_TRUE(reader.read(&image)) << index << reader.errorString().toStdString();
        images.append(image);
    }
    return images;
}

QList<int> sides(const QList<QImage>& images)
{
    QList<int> found;
    for (const QImage& image : images) {
        // Each entry must be square, which is why the width alone can stand for its size.
        EXPECT_EQ(image.width(), image.height());
        found.append(image.width());
    }
    return found;
}

// The rectangle of pixels that are not fully transparent.
QRect opaqueArea(const QImage& image)
{
    // The area starts as a null rectangle, which a union ignores, so a fully transparent image
    // gives a null result.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST(ImageConvertIconsTest, IcoSizesFollowTheLongerSide)
{
    const struct {
        QSize picture;
        QList<int> sizes;
    } table[] = {
        {{100, 100}, {128, 64, 48, 32, 16}},
        {{20, 20}, {24, 16}},
        {{1000, 1000}, {256, 128, 64, 48, 32, 16}},
        {{200, 100}, {256, 128, 64, 48, 32, 16}},
        {{16, 3}, {16}},
        {{10, 10}, {16}},
        {{60, 72}, {72, 64, 48, 32, 16}},
    };
    // The largest size is the first one that holds the longer side, up to 256: 100 gives 128, and
    // 200 × 100 gives 256. The sizes 24 and 72 appear just at the top of a list, as the row for
    // 100 goes from 128 straight to 64.
    for (const auto& row : table)
        EXPECT_EQ(icoSizes(solid(row.picture.width(), row.picture.height())), row.sizes) << row.picture.width();
    // ICNS goes the other way and takes sizes no larger than the longer side, so 200 starts at
    // 128. A picture below 16 still gets the 16 icon.
    EXPECT_EQ(icnsSizes(solid(1000, 10)), (QList<int>{512, 256, 128, 32, 16}));
    EXPECT_EQ(icnsSizes(solid(200, 100)), (QList<int>{128, 32, 16}));
    EXPECT_EQ(icnsSizes(solid(10, 10)), (QList<int>{16}));
}

TEST(ImageConvertIconsTest, AWidePictureIsCentredUnscaledOrScaledDown)
{
    const QList<QImage> icons = entries(icoData(solid(200, 100), u"wide.ico"_s), "ico");
    ASSERT_EQ(sides(icons), (QList<int>{256, 128, 64, 48, 32, 16}));
    // 28 free columns either side and 78 free rows above and below.
    EXPECT_EQ(opaqueArea(icons[0]), QRect(28, 78, 200, 100));
    EXPECT_EQ(icons[0].pixelColor(128, 128), QColor(0, 0, 255));
    // Scaled to 128 × 64 with 32 free rows above and below.
    EXPECT_EQ(opaqueArea(icons[1]), QRect(0, 32, 128, 64));
    // At 16 the picture shrinks to 16 × 8, which leaves (16 - 8) / 2 = 4 free rows above.
    EXPECT_EQ(opaqueArea(icons[5]), QRect(0, 4, 16, 8));
}

TEST(ImageConvertIconsTest, ASmallPictureMakesOneCentredSixteenPixelIcon)
{
    for (const auto& [format, data] : {std::pair{"ico", icoData(solid(10, 10), u"small.ico"_s)},
                                       std::pair{"icns", icnsData(solid(10, 10), u"small.icns"_s)}}) {
        const QList<QImage> icons = entries(data, format);
        ASSERT_EQ(sides(icons), QList<int>{16}) << format;
        EXPECT_EQ(opaqueArea(icons[0]), QRect(3, 3, 10, 10)) << format;
    }
    // An odd margin leaves its extra pixel on the right and at the bottom.
    const QList<QImage> odd = entries(icoData(solid(9, 9), u"odd.ico"_s), "ico");
    // 16 - 9 leaves 7 free pixels, split into 3 before the picture and 4 after it.
    EXPECT_EQ(opaqueArea(odd[0]), QRect(3, 3, 9, 9));
}

TEST(ImageConvertIconsTest, IcnsHoldsEachSizeUpToThePicture)
{
    const QList<QImage> icons = entries(icnsData(solid(600, 300), u"app.icns"_s), "icns");
    QList<int> found = sides(icons);
    // Sorting makes the check independent of the order in which the entries are stored.
    std::sort(found.begin(), found.end(), std::greater<>());
    EXPECT_EQ(found, (QList<int>{512, 256, 128, 32, 16}));
    for (const QImage& icon : icons)
        EXPECT_EQ(opaqueArea(icon).width(), icon.width());
}

TEST(ImageConvertIconsTest, EncodeWritesIconsAndEPSThatLoadBack)
{
    QImage picture = solid(40, 20);
    // One transparent pixel at the start of the image data shows what EPS puts in place of alpha.
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const QByteArray ico = encode(picture, ImageFormat::ico, std::nullopt, u"a.ico"_s, 0.9);
    EXPECT_EQ(sides(entries(ico, "ico")), (QList<int>{48, 32, 16}));
    const QByteArray icns = encode(picture, ImageFormat::icns, std::nullopt, u"a.icns"_s, 0.9);
    // The longer side of 40 allows the ICNS sizes 32 and 16.
    EXPECT_EQ(sides(entries(icns, "icns")).size(), 2);
    // EPS has no alpha: the transparent corner is white.
    const QByteArray eps = encode(picture, ImageFormat::eps, std::nullopt, u"a.eps"_s, 0.9);
    EXPECT_TRUE(eps.contains("%%BoundingBox: 0 0 40 20\n"));
    EXPECT_TRUE(eps.contains("\nbeginimage\n\xFF\xFF\xFF\x00\x00\xFF"));
    // The bounding box is in points of 1/72 inch: at 144 pixels per inch, 40 × 20 pixels become 20
    // × 10 points. Without a resolution one pixel is one point.
    const QByteArray sharp = encode(picture, ImageFormat::eps, 144.0, u"a.eps"_s, 0.9);
    EXPECT_TRUE(sharp.contains("%%BoundingBox: 0 0 20 10\n"));
}

} // namespace
} // namespace tarnwick::ImageConvert
