/*
 * Checks floatPixels, which turns a QImage into a flat list of floats, four per pixel in the order
 * red, green, blue, alpha, with the top row first. Colours must come out with straight alpha
 * whether the picture stores them premultiplied or not, and a null picture gives no list.
 */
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
    // The first pixel is divided by its alpha: 0.25 / 0.5 = 0.5 and 0.125 / 0.5 = 0.25. At alpha 0
    // there is nothing to divide by, and the pixel stays zero.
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
    // Format_RGB32 has no alpha, so both pixels get 1.
    EXPECT_EQ(*pixels, (std::vector<float>{1, 0, 0, 1, 0, 0, 1, 1}));
    EXPECT_FALSE(floatPixels(QImage()));
}

TEST(FloatPixels, IntegerPicturesGiveTheirValuesExactlyWithStraightAlpha)
{
    struct Case {
        const char* name;
        QImage::Format format;
        QRgba64 stored;
        std::vector<float> expected;
    };
    // The small channel values would show a detour through premultiplied integers: 1 at alpha
    // 32768 would shrink to about 0.5 and could not be restored.
    const Case cases[] = {
        {"16 bits, half covered", QImage::Format_RGBA64, QRgba64::fromRgba64(40000, 1, 65535, 32768),
         {40000.0F / 65535, 1.0F / 65535, 1.0F, 32768.0F / 65535}},
        {"16 bits, opaque", QImage::Format_RGBA64, QRgba64::fromRgba64(32768, 0, 12345, 65535),
         {32768.0F / 65535, 0, 12345.0F / 65535, 1}},
        {"8 bits, half covered", QImage::Format_RGBA8888, QRgba64::fromRgba(200, 3, 255, 128),
         {200.0F / 255, 3.0F / 255, 1, 128.0F / 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(1, 1, c.format);
        // setPixel takes 8 bits per channel and would round 40000, so the 16-bit pixels are
        // written straight into the row.
        if (c.format == QImage::Format_RGBA64)
            reinterpret_cast<QRgba64*>(picture.scanLine(0))[0] = c.stored;
        else
            picture.setPixel(0, 0, qRgba(c.stored.red8(), c.stored.green8(), c.stored.blue8(), c.stored.alpha8()));
        const auto pixels = floatPixels(picture);
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->size(), 4U);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ((*pixels)[i], c.expected[i]) << i;
    }
}

} // namespace
} // namespace tarnwick::EXR
