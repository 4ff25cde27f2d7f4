#include "media/compressor/ImageReduction.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// Grain that lossless encoders keep at full cost and JPEG does not.
QImage grain(QSize size, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int row = 0; row < size.height(); ++row) {
        for (int column = 0; column < size.width(); ++column)
            image.setPixel(column, row,
                           qRgba(column * 2 + random.bounded(40), row * 2 + random.bounded(40), random.bounded(60),
                                 alpha ? 128 : 255));
    }
    return image;
}

QByteArray formatOf(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

TEST(ImageReduction, AnOpaquePngBecomesJpegAndAPngWithAlphaStaysLossless)
{
    const QUrl png = QUrl::fromLocalFile(u"/nowhere/photo.png"_s);
    const ImageResult opaque = reduceImage({grain({120, 90}, false), std::nullopt}, png, 1'000'000'000, true, true);
    EXPECT_EQ(opaque.outExt, u"jpg"_s);
    EXPECT_EQ(formatOf(opaque.data), "jpeg");
    EXPECT_FALSE(opaque.lockedLossless);

    const ImageResult clear = reduceImage({grain({120, 90}, true), std::nullopt}, png, 1'000'000'000, true, true);
    EXPECT_EQ(clear.outExt, u"png"_s);
    EXPECT_EQ(formatOf(clear.data), "png");
    EXPECT_TRUE(clear.lockedLossless);
    const ImageResult unlocked = reduceImage({grain({120, 90}, true), std::nullopt}, png, 1'000'000'000, true, false);
    EXPECT_FALSE(unlocked.lockedLossless);
    // Without leave to use JPEG an opaque picture stays lossless too.
    EXPECT_EQ(reduceImage({grain({120, 90}, false), std::nullopt}, png, 1, false, true).outExt, u"png"_s);
}

TEST(ImageReduction, QualityFallsOnlyUntilTheTargetIsMet)
{
    const QUrl jpeg = QUrl::fromLocalFile(u"/nowhere/photo.jpeg"_s);
    const ImageConvert::LoadedImage picture{grain({200, 150}, false), std::nullopt};
    const ImageResult generous = reduceImage(picture, jpeg, 1'000'000'000, true, true);
    const ImageResult tight = reduceImage(picture, jpeg, 1, true, true);
    EXPECT_EQ(generous.outExt, u"jpg"_s);
    EXPECT_LT(tight.data.size(), generous.data.size());
    // Nothing reaches one byte: the smallest tried comes back.
    EXPECT_GT(tight.data.size(), 1);
    EXPECT_FALSE(tight.note.isEmpty());
}

} // namespace
} // namespace tarnwick::Compressor
