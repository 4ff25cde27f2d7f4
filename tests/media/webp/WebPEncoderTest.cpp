/*
 * Checks the lossy WebP encoder: which sizes it refuses and with what reason, and that colour and
 * alpha arrive unchanged in order and not premultiplied. Pixels go in as 32-bit words with alpha
 * in the top byte, then red, green and blue. One test decodes the result with Qt and allows for
 * the loss; another encodes the same pixels with libwebp directly and demands identical bytes.
 */
#include "media/webp/WebPEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <webp/encode.h>

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

using WebPEncoder::EncodeError;

// Encodes grey words and hands back the reason of the refusal. The number of words is given apart
// from the sides, so that the two can disagree.
EncodeError::Reason failure(int width, int height, size_t words)
{
    const std::vector<quint32> pixels(words, 0xff808080);
    try {
        WebPEncoder::encodeLossy(width, height, pixels, 0.92);
    } catch (const EncodeError& error) {
        return error.reason();
    }
    // Reached when nothing was thrown; the value returned below merely completes the function, as
    // the failure is already recorded.
    ADD_FAILURE() << width << "x" << height << " encoded";
    return EncodeError::Reason::failed;
}

TEST(WebPEncoderTest, SizesOutsideTheBitstreamOrWithoutPixelsAreRefused)
{
    EXPECT_EQ(failure(16384, 1, 16384), EncodeError::Reason::tooLarge);
    EXPECT_EQ(failure(1, 16384, 16384), EncodeError::Reason::tooLarge);
    EXPECT_EQ(failure(1, 1, 2), EncodeError::Reason::empty);
    EXPECT_EQ(failure(0, 5, 0), EncodeError::Reason::empty);
    // 16383 is the longest side that lossy WebP can state, so one pixel less than the refused
    // sizes must pass.
    const std::vector<quint32> widest(16383, 0xff102030);
    EXPECT_FALSE(WebPEncoder::encodeLossy(16383, 1, widest, 0.92).isEmpty());
}

TEST(WebPEncoderTest, ColoursAndStraightAlphaReachTheFile)
{
    // Half-transparent green must not come back darkened, as it would if
    // the colour were premultiplied on the way.
    const std::vector<quint32> pixels(16 * 16, 0x8000ff00);
    // The first and last quality lie outside 0 to 1 and must still encode.
    for (const double quality : {-0.2, 0.92, 1.5}) {
        QByteArray data = WebPEncoder::encodeLossy(16, 16, pixels, quality);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QImage image = QImageReader(&buffer, "webp").read();
        ASSERT_FALSE(image.isNull()) << quality;
        const QColor colour = image.pixelColor(8, 8);
        EXPECT_NEAR(colour.alpha(), 128, 6) << quality;
        EXPECT_GT(colour.green(), 230) << quality;
        EXPECT_LT(colour.red(), 30) << quality;
    }
}

TEST(WebPEncoderTest, LibwebpGetsTheStraightBytesAndTheClampedQualityFactor)
{
    // Words of every alpha, so a premultiplied or reordered channel would
    // change what libwebp is given and so the file.
    QRandomGenerator random(5);
    std::vector<quint32> words(24 * 20);
    std::vector<uint8_t> rgba;
    for (quint32& word : words) {
        word = random.generate();
        // libwebp's RGBA call reads bytes in the order red, green, blue, alpha, so 0x80112233 has
        // to become 11 22 33 80.
        rgba.insert(rgba.end(), {uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word), uint8_t(word >> 24)});
    }
    const struct {
        double quality;
        // The quality clamped to 0 to 1 and multiplied by 100, libwebp's own scale.
        float factor;
    } table[] = {{-0.2, 0}, {0, 0}, {0.5, 50}, {1.0, 100}, {1.5, 100}};
    for (const auto& row : table) {
        uint8_t* output = nullptr;
        const size_t size = WebPEncodeRGBA(rgba.data(), 24, 20, 24 * 4, row.factor, &output);
        // Copies the bytes, so the buffer that libwebp allocated can be released straight after.
        const QByteArray expected(reinterpret_cast<const char*>(output), qsizetype(size));
        WebPFree(output);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(WebPEncoder::encodeLossy(24, 20, words, row.quality), expected) << row.quality;
    }
}

} // namespace
} // namespace tarnwick
