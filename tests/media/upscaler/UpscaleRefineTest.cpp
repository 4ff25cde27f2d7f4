#include "media/upscaler/UpscaleRefine.h"
#include "media/upscaler/LaneWidths.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// Source and enlargement far apart: the source's channels alternate
// between 0 and 255 and the enlargement holds the opposite, so residuals
// reach ±255 and the rounds clamp at both ends.
void opposed(QImage& picture, QImage& result)
{
    for (int y = 0; y < picture.height(); ++y) {
        uchar* pixel = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x, pixel += 4)
            for (int c = 0; c < 3; ++c)
                pixel[c] = (x + y + c) % 2 == 0 ? 0 : 255;
    }
    for (int y = 0; y < result.height(); ++y) {
        uchar* pixel = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x, pixel += 4)
            for (int c = 0; c < 3; ++c)
                pixel[c] = uchar(255 - picture.constScanLine(y / 4)[(x / 4) * 4 + c]);
    }
}

// The rounds written plainly in floats, pixel by pixel: the mean of each
// block taken from the source, spread bilinearly between pixel centres
// with the edges held, added and rounded half up.
void plainBackProject(const QImage& picture, QImage& result, int rounds)
{
    const int width = picture.width();
    const int height = picture.height();
    const auto between = [](int i, int size, int& first, int& second, float& fraction) {
        const double at = (i + 0.5) / 4 - 0.5;
        first = std::clamp(int(std::floor(at)), 0, size - 1);
        second = std::min(first + 1, size - 1);
        fraction = float(std::clamp(at - first, 0.0, 1.0));
    };
    for (int round = 0; round < rounds; ++round) {
        std::vector<float> differences(std::size_t(width) * height * 3, 0.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uchar* own = picture.constScanLine(y) + x * 4;
                if (own[3] == 0)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 4; ++dy)
                        for (int dx = 0; dx < 4; ++dx)
                            sum += result.constScanLine(y * 4 + dy)[(x * 4 + dx) * 4 + c];
                    differences[(std::size_t(y) * width + x) * 3 + c] = float(own[c]) - float(sum) / 16.0f;
                }
            }
        const auto difference = [&](int y, int x, int c) {
            return differences[(std::size_t(y) * width + x) * 3 + c];
        };
        for (int y = 0; y < result.height(); ++y) {
            int top, bottom;
            float down;
            between(y, height, top, bottom, down);
            uchar* pixel = result.scanLine(y);
            for (int x = 0; x < result.width(); ++x, pixel += 4) {
                int left, right;
                float across;
                between(x, width, left, right, across);
                for (int c = 0; c < 3; ++c) {
                    const float high = (1.0f - across) * difference(top, left, c) + across * difference(top, right, c);
                    const float low
                        = (1.0f - across) * difference(bottom, left, c) + across * difference(bottom, right, c);
                    const float value = float(pixel[c]) + (1.0f - down) * high + down * low;
                    pixel[c] = value < 0.0f ? 0 : value >= 255.0f ? 255 : uchar(int(value + 0.5f));
                }
            }
        }
    }
}

// Whole-number sums must give what the float sums give, byte for byte:
// sizes from one pixel up (odd widths leave tails beside the wide lanes),
// transparent, half and opaque pixels, and clamping at both ends.
TEST(UpscaleRefineTest, TheRoundsGiveExactlyWhatThePlainFloatSumsGive)
{
    struct Case {
        int width, height;
        bool opposite;
    };
    const Case cases[] = {{1, 1, false}, {1, 5, true}, {5, 1, false}, {2, 3, true},  {3, 2, false},
                          {37, 70, false}, {37, 70, true}, {17, 33, false}, {64, 20, true}};
    test::forEachLaneWidth([&](const char* lanes) {
        for (const Case& c : cases) {
            QImage picture = source(c.width, c.height);
            QImage fast = enlargement(c.width, c.height);
            if (c.opposite)
                opposed(picture, fast);
            QImage plain = fast.copy();
            backProject(picture, fast, 2);
            plainBackProject(picture, plain, 2);
            EXPECT_EQ(fast, plain) << c.width << "×" << c.height << (c.opposite ? " opposed, " : ", ") << lanes;
        }
    });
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
