/*
 * Picks the file format of an enlarged picture, with PNG as the fallback when the source's format
 * is unknown or not kept.
 */
#include "media/upscaler/UpscalerOutput.h"

#include <algorithm>

namespace tarnwick::Upscaler {
namespace {

// The largest side a WebP picture can have.
constexpr qint64 kWebPLimit = 16384;

} // namespace

ImageFormat outputFormat(const QUrl& source, qint64 width, qint64 height)
{
    const std::optional<ImageFormat> format = ImageFormat::fromURL(source);
    if (!format)
        return ImageFormat::png;
    switch (*format) {
    case ImageFormat::jpeg:
    case ImageFormat::tiff:
        return *format;
    case ImageFormat::webp:
        // The comparison is strict: 16383 × 9000 stays WebP, 16384 × 9000 becomes PNG.
        return std::max(width, height) < kWebPLimit ? ImageFormat(ImageFormat::webp) : ImageFormat(ImageFormat::png);
    default:
        return ImageFormat::png;
    }
}

} // namespace tarnwick::Upscaler
