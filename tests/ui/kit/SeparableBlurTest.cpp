#include "ui/kit/SeparableBlur.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarnwick {
namespace {

constexpr int kSide = 400;
constexpr int kFrom = 100;
constexpr int kTo = 300;

// An opaque black square, kFrom to kTo on both axes, in a transparent one.
QImage square()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = kFrom; y < kTo; ++y)
        for (int x = kFrom; x < kTo; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    return image;
}

// The variance of the blur along a line of alpha values crossing the
// square's first edge: the rise from one pixel to the next is the kernel.
double varianceAcrossTheEdge(const QList<int>& alphas)
{
    double total = 0;
    double mean = 0;
    double square = 0;
    for (int at = 1; at < kSide / 2; ++at) {
        const double rise = alphas[at] - alphas[at - 1];
        const double position = at - 0.5;
        total += rise;
        mean += rise * position;
        square += rise * position * position;
    }
    mean /= total;
    return square / total - mean * mean;
}

QList<int> row(const QImage& image, int y)
{
    QList<int> alphas;
    for (int x = 0; x < image.width(); ++x)
        alphas.append(qAlpha(image.pixel(x, y)));
    return alphas;
}

QList<int> column(const QImage& image, int x)
{
    QList<int> alphas;
    for (int y = 0; y < image.height(); ++y)
        alphas.append(qAlpha(image.pixel(x, y)));
    return alphas;
}

TEST(SeparableBlurTest, EdgesSpreadLikeAGaussianOfTheSigmaCentredAndTheInkIsKept)
{
    const QImage shape = square();
    for (const double sigma : {2.0, 5.0, 12.0}) {
        SCOPED_TRACE(sigma);
        const QImage blurred = SeparableBlur::blurred(shape, sigma);
        ASSERT_EQ(blurred.size(), shape.size());
        const QList<int> across = row(blurred, kSide / 2);
        const QList<int> down = column(blurred, kSide / 2);
        // Three boxes of odd widths come within a sixth of the Gaussian's
        // variance.
        EXPECT_NEAR(varianceAcrossTheEdge(across), sigma * sigma, sigma * sigma / 6);
        EXPECT_NEAR(varianceAcrossTheEdge(down), sigma * sigma, sigma * sigma / 6);
        EXPECT_EQ(across, down) << "both axes alike";
        // Centred on the edge: what leaves the square arrives beside it.
        for (int step = 0; step < 3 * int(sigma); ++step)
            EXPECT_NEAR(across[kFrom - 1 - step] + across[kFrom + step], 255, 1) << step;
        EXPECT_EQ(across[kSide / 2], 255);
        EXPECT_EQ(across[kFrom - 4 * int(sigma)], 0);

        double ink = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                ink += qAlpha(blurred.pixel(x, y));
        EXPECT_NEAR(ink, 255.0 * (kTo - kFrom) * (kTo - kFrom), 255.0 * (kTo - kFrom) * (kTo - kFrom) * 0.005);
    }
}

TEST(SeparableBlurTest, BeyondTheEdgesIsTransparentAndTheInsideStaysWhole)
{
    QImage plate(120, 120, QImage::Format_RGB32);
    plate.fill(QColor(200, 100, 50));
    const double sigma = 4;
    const QImage blurred = SeparableBlur::blurred(plate, sigma);
    EXPECT_EQ(blurred.format(), QImage::Format_ARGB32_Premultiplied);
    // Far from the edges the colour is untouched.
    EXPECT_EQ(blurred.pixel(60, 60), qRgba(200, 100, 50, 255));
    // The pixel at an edge keeps its own share and the half of the blur that
    // reaches inwards; the transparent outside gives the rest.
    const double kept = 255 * (0.5 + 0.5 / (std::sqrt(2 * std::numbers::pi) * sigma));
    EXPECT_NEAR(qAlpha(blurred.pixel(0, 60)), kept, 4);
    EXPECT_NEAR(qAlpha(blurred.pixel(60, 119)), kept, 4);
    EXPECT_LT(qAlpha(blurred.pixel(0, 0)), qAlpha(blurred.pixel(0, 60)));
    // Premultiplied colour stays within its alpha.
    const QRgb corner = blurred.pixel(0, 0);
    EXPECT_LE(qRed(corner), qAlpha(corner));
}

TEST(SeparableBlurTest, NoSigmaLeavesThePictureAsItIs)
{
    QImage point(9, 9, QImage::Format_ARGB32_Premultiplied);
    point.fill(Qt::transparent);
    point.setPixel(4, 4, qRgba(0, 0, 0, 255));
    EXPECT_EQ(SeparableBlur::blurred(point, 0), point);
    EXPECT_EQ(SeparableBlur::blurred(point, -3), point);
    EXPECT_TRUE(SeparableBlur::blurred(QImage(), 4).isNull());
}

TEST(SeparableBlurTest, TheDevicePixelRatioIsKept)
{
    QImage image(21, 21, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    image.setDevicePixelRatio(2);
    EXPECT_EQ(SeparableBlur::blurred(image, 2).devicePixelRatio(), 2);
}

} // namespace
} // namespace tarnwick
