#include "media/upscaler/UpscaleRefine.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnwick::Upscaler {
namespace {

// Straight RGBA noise; every third column of pixels fully transparent and
// every third half so.
QImage source(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    QRandomGenerator random(width * 31 + height);
    for (int y = 0; y < height; ++y) {
        uchar* pixel = picture.scanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            for (int c = 0; c < 3; ++c)
                pixel[c] = uchar(random.bounded(256));
            pixel[3] = x % 3 == 0 ? 0 : x % 3 == 1 ? 128 : 255;
        }
    }
    return picture;
}

// An enlargement that disagrees with its source everywhere: noise of its
// own, alpha 255.
QImage enlargement(int width, int height)
{
    QImage result(width * 4, height * 4, QImage::Format_RGBA8888);
    QRandomGenerator random(7);
    for (int y = 0; y < result.height(); ++y) {
        uchar* pixel = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x, pixel += 4) {
            for (int c = 0; c < 3; ++c)
                pixel[c] = uchar(random.bounded(256));
            pixel[3] = 255;
        }
    }
    return result;
}

// Summed distance of each visible source pixel's channels from the mean
// of its block.
double distance(const QImage& from, const QImage& result)
{
    double total = 0;
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            const uchar* own = from.constScanLine(y) + x * 4;
            if (own[3] == 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        sum += result.constScanLine(y * 4 + dy)[(x * 4 + dx) * 4 + c];
                total += std::abs(own[c] - sum / 16.0);
            }
        }
    return total;
}

// 70 rows become 280, so the rounds run over several bands of rows.
TEST(UpscaleRefineTest, TwoRoundsAtOnceGiveWhatOneRoundAfterAnotherGives)
{
    const QImage picture = source(37, 70);
    QImage once = enlargement(37, 70);
    QImage twice = once.copy();
    backProject(picture, once, 1);
    backProject(picture, once, 1);
    backProject(picture, twice, 2);
    EXPECT_EQ(once, twice);
}

TEST(UpscaleRefineTest, EachRoundBringsTheBlocksCloserToTheirSourceAndLeavesAlphaAlone)
{
    const QImage picture = source(37, 70);
    QImage result = enlargement(37, 70);
    double before = distance(picture, result);
    for (int round = 0; round < 2; ++round) {
        backProject(picture, result, 1);
        const double after = distance(picture, result);
        EXPECT_LT(after, before * 0.8) << round;
        before = after;
    }
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            ASSERT_EQ(result.constScanLine(y)[x * 4 + 3], 255) << x << "," << y;
}

} // namespace
} // namespace tarnwick::Upscaler
