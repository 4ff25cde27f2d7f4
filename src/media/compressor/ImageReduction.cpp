#include "media/compressor/ImageReduction.h"

#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"

#include <array>
#include <optional>

namespace tarnwick::Compressor {
namespace {

// Below the lowest of these a photograph shows its blocks.
constexpr std::array kQualities{0.85, 0.75, 0.65, 0.55, 0.45, 0.35, 0.25};

bool isLossy(ImageFormat format)
{
    return format == ImageFormat::jpeg || format == ImageFormat::webp || format == ImageFormat::heic
        || format == ImageFormat::avif;
}

bool isLosslessKept(ImageFormat format)
{
    return format == ImageFormat::png || format == ImageFormat::tiff || format == ImageFormat::bmp;
}

bool isOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    const QImage words = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < words.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(words.constScanLine(row));
        for (int column = 0; column < words.width(); ++column) {
            if (qAlpha(line[column]) != 255)
                return false;
        }
    }
    return true;
}

ImageResult fallingQuality(const ImageConvert::LoadedImage& picture, ImageFormat format, const QString& name,
                           qint64 targetBytes)
{
    std::optional<ImageResult> smallest;
    for (const double quality : kQualities) {
        QByteArray data = ImageConvert::encode(picture.image, format, picture.dpi, name, quality);
        if (!smallest || data.size() < smallest->data.size()) {
            smallest = ImageResult{std::move(data),
                                   localized("%1 at quality %2 %").arg(format.rawValue().toUpper())
                                       .arg(qRound(quality * 100)),
                                   format.extensions().first(), false};
        }
        if (smallest->data.size() <= targetBytes)
            break;
    }
    return *smallest;
}

} // namespace

ImageResult reduceImage(const ImageConvert::LoadedImage& picture, const QUrl& url, qint64 targetBytes,
                        bool allowJPEG, bool lockResolution)
{
    const QString name = lastPathComponent(url);
    const std::optional<ImageFormat> format = ImageFormat::fromURL(url);
    if (format && isLossy(*format))
        return fallingQuality(picture, *format, name, targetBytes);
    if (allowJPEG && isOpaque(picture.image))
        return fallingQuality(picture, ImageFormat::jpeg, name, targetBytes);
    const ImageFormat kept = format && isLosslessKept(*format) ? *format : ImageFormat(ImageFormat::png);
    return {ImageConvert::encode(picture.image, kept, picture.dpi, name, 1.0),
            localized("%1, lossless").arg(kept.rawValue().toUpper()), kept.extensions().first(), lockResolution};
}

} // namespace tarnwick::Compressor
