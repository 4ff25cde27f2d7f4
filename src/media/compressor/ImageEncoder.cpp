/*
 * Wraps ImageConvert::encode for the size searches: it settles quality, DPI and TIFF compression
 * per format, then adds the carried notes to the encoded bytes.
 */
#include "media/compressor/ImageEncoder.h"

#include "media/images/ImageConvert.h"

#include <algorithm>

namespace tarnwick::Compressor {
namespace {

// libwebp's top quality is its lossless mode, which a lossy encode never
// asks for.
constexpr double kHighestLossyWebP = 0.99;

} // namespace

std::optional<QByteArray> encodePicture(const QImage& picture, ImageFormat format, std::optional<double> quality,
                                        std::optional<double> dpi, const CarriedMetadata& metadata)
{
    const bool webp = format == ImageFormat::webp;
    // A missing quality counts as 1.0; for WebP the cap below lowers that to 0.99.
    const double asked = quality.value_or(1.0);
    try {
        const QByteArray data = ImageConvert::encode(picture, format, webp ? std::nullopt : dpi, {},
                                                     webp ? std::min(asked, kHighestLossyWebP) : asked,
                                                     metadata.compressedTIFF());
        return webp ? data : metadata.writtenInto(data);
    } catch (const Error&) {
        // Only Error becomes an empty result; other exceptions pass through to the caller.
        return std::nullopt;
    }
}

} // namespace tarnwick::Compressor
