/*
 * Checks how a picture is made to fit a byte target, as a JPEG with a quality floor or as a
 * lossless PNG. The pictures are repeatable noise, and the tight targets come from encoding the
 * same picture first, so no test depends on a size fixed in advance. Each fit is decoded again,
 * which ties the scale it reports to the pixels it holds.
 */
#include "media/compressor/PictureFitting.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick::Compressor {
namespace {

// The fixed seed gives the same pixels on each call, so a size measured in one encode still holds
// in the next.
QImage grain(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int row = 0; row < size.height(); ++row) {
        for (int column = 0; column < size.width(); ++column)
            image.setPixel(column, row, qRgb(random.bounded(256), (row + random.bounded(60)) % 256, 70));
    }
    return image;
}

// Takes the size from the encoded bytes rather than from the fit's own report, and yields an
// invalid size if they are no picture.
QSize decodedSize(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

qint64 jpegBytes(const QImage& picture, double quality) { return encodeJPEG(picture, std::nullopt, quality)->size(); }

TEST(PictureFitting, AJpegThatFitsAtTopQualityKeepsItsSize)
{
    const QImage picture = grain({160, 120});
    // The target is exactly the size at 0.95, so a result equal to the target has to count as
    // fitting.
    const std::optional<JPEGFit> fit = fitJPEG(picture, jpegBytes(picture, 0.95), std::nullopt, 0.5);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->quality, 0.95);
    EXPECT_EQ(fit->scale, 1.0);
    EXPECT_EQ(decodedSize(fit->data), QSize(160, 120));
}

TEST(PictureFitting, AJpegThatMissesAtTheFloorShrinksByATenthToSevenTenthsAPass)
{
    const QImage picture = grain({400, 300});
    const qint64 floor = jpegBytes(picture, 0.5);

    // Just over the target at the floor: the least shrink, once.
    const std::optional<JPEGFit> mild = fitJPEG(picture, floor - 1, std::nullopt, 0.5);
    ASSERT_TRUE(mild);
    EXPECT_DOUBLE_EQ(mild->scale, 0.9);
    EXPECT_LE(mild->data.size(), floor - 1);
    EXPECT_GE(mild->quality, 0.5);
    EXPECT_EQ(decodedSize(mild->data), QSize(360, 270));

    // Far over it: the largest shrink each pass until both sides are 16,
    // where the floor encode comes back however large it is.
    const std::optional<JPEGFit> tiny = fitJPEG(picture, 1, std::nullopt, 0.5);
    ASSERT_TRUE(tiny);
    // The scale is the plain product, 0.027, although 400 × 0.027 is 10.8 and 300 × 0.027 is 8.1:
    // the sides stop at 16 while the scale goes on.
    EXPECT_DOUBLE_EQ(tiny->scale, std::pow(0.3, 3));  // 400×300, 120×90, 36×27, 16×16
    EXPECT_EQ(tiny->quality, 0.5);
    EXPECT_EQ(decodedSize(tiny->data), QSize(16, 16));
    EXPECT_GT(tiny->data.size(), 1);
}

TEST(PictureFitting, ALosslessPictureFitsWholeOrScaledOrNotAtAll)
{
    const QImage picture = grain({200, 100});
    // A JPEG of it is far below its PNG, so only a smaller picture fits.
    const qint64 aim = encodeJPEG(picture, std::nullopt, 0.9)->size();
    const std::optional<LosslessFit> roomy = fitLossless(picture, ImageFormat::png, 1'000'000'000, std::nullopt);
    ASSERT_TRUE(roomy);
    EXPECT_EQ(roomy->scale, 1.0);
    EXPECT_EQ(decodedSize(roomy->data), QSize(200, 100));

    const std::optional<LosslessFit> scaled = fitLossless(picture, ImageFormat::png, aim, std::nullopt);
    ASSERT_TRUE(scaled);
    EXPECT_LT(scaled->scale, 1.0);
    EXPECT_GT(scaled->scale, 0.1);
    EXPECT_LE(scaled->data.size(), aim);
    // Sides are cut down, not rounded: a scale of 0.333 would give 66 × 33.
    EXPECT_EQ(decodedSize(scaled->data), QSize(int(200 * scaled->scale), int(100 * scaled->scale)));

    // A PNG's signature and header alone pass 10 bytes, so no scale can fit and the answer is
    // empty.
    EXPECT_FALSE(fitLossless(picture, ImageFormat::png, 10, std::nullopt));
}

} // namespace
} // namespace tarnwick::Compressor
