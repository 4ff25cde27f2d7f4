/*
 * Compares pictures from hugePagePicture with plain QImages of the same size and format, so that
 * callers can use either. Each case checks the layout, then writes to the last pixel to reach the
 * end of the memory, and finally changes a shared copy.
 */
#include "media/images/HugePagePicture.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(HugePagePictureTest, LaysOutLinesAsQImageDoesAndDetachesLikeOne)
{
    // Small and large pictures, and a width whose lines need padding.
    const struct {
        QSize size;
        QImage::Format format;
    } cases[] = {
        {{300, 200}, QImage::Format_RGB32},
        {{3001, 1000}, QImage::Format_RGB888},
        {{2048, 2048}, QImage::Format_ARGB32_Premultiplied},
        {{1501, 1500}, QImage::Format_RGBA64},
        {{4001, 3000}, QImage::Format_Grayscale8},
    };
    for (const auto& [size, format] : cases) {
        QImage picture = hugePagePicture(size, format);
        const QImage plain(size, format);
        ASSERT_FALSE(picture.isNull()) << size.width();
        EXPECT_EQ(picture.size(), size);
        EXPECT_EQ(picture.format(), format);
        // QImage aligns lines to four bytes: 3001 RGB888 pixels take 9003 bytes and are padded to
        // 9004.
        EXPECT_EQ(picture.bytesPerLine(), plain.bytesPerLine()) << size.width();
        picture.fill(Qt::black);
        picture.setPixelColor(size.width() - 1, size.height() - 1, Qt::white);
        EXPECT_EQ(picture.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::white));
        // The copy shares its pixels until the next write, which must detach and leave the copy
        // black.
        const QImage kept = picture;
        picture.setPixelColor(0, 0, Qt::white);
        EXPECT_EQ(kept.pixelColor(0, 0), QColor(Qt::black)) << size.width();
    }
}

TEST(HugePagePictureTest, AnEmptySizeGivesANullPicture)
{
    EXPECT_TRUE(hugePagePicture({0, 100}, QImage::Format_RGB32).isNull());
}

} // namespace
} // namespace tarnwick
