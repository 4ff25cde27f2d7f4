/*
 * Compresses a picture with libwebp's lossy encoder and builds the localized errors that both
 * encoders throw. encodeLossy checks the sides, reorders the pixel words into bytes, and copies
 * the result out of libwebp's buffer into a QByteArray.
 */
#include "media/webp/WebPEncoder.h"

#include "platform/text/Localization.h"

#include <webp/encode.h>

#include <algorithm>
#include <vector>

namespace tarnwick::WebPEncoder {
namespace {

// One less than the lossless encoder's limit: the lossy bitstream stores a
// side in 14 bits.
constexpr int kLargestSide = 16383;

} // namespace

EncodeError EncodeError::empty()
{
    return {Reason::empty, localized("The picture has no pixels to save.")};
}

EncodeError EncodeError::tooLarge()
{
    return {Reason::tooLarge,
            localized("WebP pictures can’t be larger than 16 384 × 16 384 pixels — make it smaller first or pick PNG or JPEG.")};
}

EncodeError EncodeError::failed()
{
    return {Reason::failed,
            localized("The WebP encoder couldn’t compress this picture — try quality 100 % (lossless) or PNG.")};
}

QByteArray encodeLossy(int width, int height, std::span<const quint32> pixels, double quality)
{
    // Sides below 1 are ruled out before the casts, and the product is taken in size_t because it
    // could overflow an int.
    if (width < 1 || height < 1 || pixels.size() != size_t(width) * size_t(height))
        throw EncodeError::empty();
    if (width > kLargestSide || height > kLargestSide)
        throw EncodeError::tooLarge();
    std::vector<uint8_t> rgba(pixels.size() * 4);
    // Shifts give the byte order R, G, B, A on any machine: 0x80102030 becomes 10 20 30 80.
    for (size_t index = 0; index < pixels.size(); ++index) {
        const quint32 word = pixels[index];
        rgba[index * 4] = uint8_t(word >> 16);
        rgba[index * 4 + 1] = uint8_t(word >> 8);
        rgba[index * 4 + 2] = uint8_t(word);
        rgba[index * 4 + 3] = uint8_t(word >> 24);
    }
    const float factor = float(100.0 * std::clamp(quality, 0.0, 1.0));
    uint8_t* output = nullptr;
    const size_t size = WebPEncodeRGBA(rgba.data(), width, height, width * 4, factor, &output);
    QByteArray encoded;
    if (size > 0 && output)
        encoded = QByteArray(reinterpret_cast<const char*>(output), qsizetype(size));
    // The buffer belongs to libwebp, so it is released after the copy and before the throw below.
    WebPFree(output);
    if (encoded.isEmpty())
        throw EncodeError::failed();
    return encoded;
}

} // namespace tarnwick::WebPEncoder
