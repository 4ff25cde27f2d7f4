#include "media/formats/FloatPixels.h"

#include <QColor>

#include <cstring>

#include <gtest/gtest.h>

namespace tarnwick::EXR {
namespace {

TEST(FloatPixels, PartialAlphaIsDividedOutAndTheRestKept)
{
    QImage picture(3, 1, QImage::Format_RGBA32FPx4_Premultiplied);
    // Stored premultiplied as they are: red 0.25 and blue 0.125 at alpha
    // 0.5, a clear pixel, an opaque one.
    const float stored[] = {0.25F, 0.0F, 0.125F, 0.5F, 0, 0, 0, 0, 0.5F, 1.0F, 0.0F, 1.0F};
    std::memcpy(picture.scanLine(0), stored, sizeof stored);
    const auto pixels = floatPixels(picture);
    ASSERT_TRUE(pixels);
    const std::vector<float> expected{0.5F, 0.0F, 0.25F, 0.5F, 0, 0, 0, 0, 0.5F, 1.0F, 0.0F, 1.0F};
    ASSERT_EQ(pixels->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR((*pixels)[i], expected[i], 1e-6) << i;
}

TEST(FloatPixels, EightBitPicturesComeOutAsFloatsFromTheTop)
{
    QImage picture(1, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    const auto pixels = floatPixels(picture);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(*pixels, (std::vector<float>{1, 0, 0, 1, 0, 0, 1, 1}));
    EXPECT_FALSE(floatPixels(QImage()));
}

} // namespace
} // namespace tarnwick::EXR
