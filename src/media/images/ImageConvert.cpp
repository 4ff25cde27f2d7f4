#include "media/images/ImageConvert.h"

#include "core/files/FolderPaths.h"
#include "media/images/HeifImages.h"
#include "media/webp/WebPEncoder.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnwick::ImageConvert {
namespace {

constexpr double kInchesPerMetre = 39.37007874015748;
// The largest picture file read whole for a conversion.
constexpr qint64 kMostPictureBytes = qint64(2) * 1024 * 1024 * 1024;

// The extension names the plugin to try first, since some formats (TGA)
// carry no signature to be told by; the content decides when it fails.
std::optional<QImage> decodeWithQt(const QByteArray& data, const QString& extension,
                                   std::optional<int> largestSide)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, extension.toLatin1());
    reader.setAutoTransform(true);
    // The square box fits the stored picture whichever way it is turned.
    if (const QSize stored = reader.size(); largestSide && stored.isValid()
        && std::max(stored.width(), stored.height()) > *largestSide)
        reader.setScaledSize(stored.scaled(*largestSide, *largestSide, Qt::KeepAspectRatio));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

// Qt gives every picture a resolution, 96 dpi where the file states none;
// only one the file states travels on.
std::optional<double> statedDpi(const QImage& image)
{
    static const int unstated = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterX() == unstated)
        return std::nullopt;
    return image.dotsPerMeterX() / kInchesPerMetre;
}

QImage flattenedOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setColorSpace(image.colorSpace());
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

// `compression` in Qt's TIFF writer's terms: 0 none, 1 LZW.
QByteArray writtenByQt(const QImage& image, const char* format, int quality, const QString& name,
                       int compression = 0)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression)
        writer.setCompression(compression);
    if (!writer.write(image))
        throw ConvertError::encodeFailed(name);
    return buffer.data();
}

QByteArray webpData(const QImage& image, double quality, const QString& name)
{
    if (quality >= 0.995)
        throw ConvertError::encodeFailed(name);
    const QImage words = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<quint32> pixels;
    pixels.reserve(size_t(words.width()) * size_t(words.height()));
    for (int row = 0; row < words.height(); ++row) {
        const auto* line = reinterpret_cast<const quint32*>(words.constScanLine(row));
        pixels.insert(pixels.end(), line, line + words.width());
    }
    return WebPEncoder::encodeLossy(words.width(), words.height(), pixels, quality);
}

QByteArray heifData(const QImage& image, HeifImages::Codec codec, double quality, const QString& name)
{
    const std::optional<QByteArray> data = HeifImages::encode(image, codec, int(std::lround(quality * 100)));
    if (!data)
        throw ConvertError::encodeFailed(name);
    return *data;
}

} // namespace

ConvertError ConvertError::unreadable(const QString& name)
{
    return {Reason::unreadable,
            localized("Tarnwick can’t read %1 — the file is damaged, still downloading or not really a picture.")
                .arg(name)};
}

ConvertError ConvertError::encodeFailed(const QString& name)
{
    return {Reason::encodeFailed, localized("Tarnwick couldn’t encode %1 in this format.").arg(name)};
}

ConvertError ConvertError::writeFailed(const QString& name, const QString& reason)
{
    return {Reason::writeFailed, localized("Can’t write %1: %2").arg(name, reason)};
}

ConvertError ConvertError::folderNotWritable(const QString& name)
{
    return {Reason::folderNotWritable, localized("“%1” is read-only — choose another destination.").arg(name)};
}

LoadedImage loadImage(const QUrl& url, std::optional<int> largestSide)
{
    const QString name = displayName(url);
    const WholeFile file = readWholeFile(nativePath(url), kMostPictureBytes);
    if (file.error)
        throw ConvertError::unreadable(name);
    const std::optional<ImageFormat> format = ImageFormat::fromURL(url);
    const bool heif = format == ImageFormat::heic || format == ImageFormat::avif;
    std::optional<QImage> image =
        heif ? HeifImages::decode(file.content)
             : decodeWithQt(file.content, pathExtension(lastPathComponent(url)).toLower(), largestSide);
    if (!image)
        throw ConvertError::unreadable(name);
    if (largestSide && std::max(image->width(), image->height()) > *largestSide)
        image = image->scaled(*largestSide, *largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {*image, heif ? std::nullopt : statedDpi(*image)};
}

QList<LoadedImage> loadPages(const QUrl& url)
{
    if (ImageFormat::fromURL(url) != ImageFormat::tiff)
        return {loadImage(url)};
    const QString name = displayName(url);
    const WholeFile file = readWholeFile(nativePath(url), kMostPictureBytes);
    if (file.error)
        throw ConvertError::unreadable(name);
    QBuffer buffer;
    buffer.setData(file.content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    reader.setAutoTransform(true);
    QList<LoadedImage> pages;
    const int count = std::max(reader.imageCount(), 1);
    for (int page = 0; page < count; ++page) {
        QImage image;
        if ((page > 0 && !reader.jumpToImage(page)) || !reader.read(&image) || image.isNull())
            throw ConvertError::unreadable(name);
        pages.append({image, statedDpi(image)});
    }
    return pages;
}

QByteArray encode(const QImage& image, ImageFormat format, std::optional<double> dpi, const QString& name,
                  double quality, bool compressTIFF)
{
    QImage picture = (format == ImageFormat::jpeg || format == ImageFormat::bmp) ? flattenedOnWhite(image) : image;
    if (dpi && format != ImageFormat::bmp) {
        const int dotsPerMetre = int(std::lround(*dpi * kInchesPerMetre));
        picture.setDotsPerMeterX(dotsPerMetre);
        picture.setDotsPerMeterY(dotsPerMetre);
    }
    const int percent = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    switch (format) {
    case ImageFormat::jpeg: return writtenByQt(picture, "jpeg", percent, name);
    case ImageFormat::png: return writtenByQt(picture, "png", -1, name);
    case ImageFormat::tiff: return writtenByQt(picture, "tiff", -1, name, compressTIFF ? 1 : 0);
    case ImageFormat::bmp: return writtenByQt(picture, "bmp", -1, name);
    case ImageFormat::webp: return webpData(picture, quality, name);
    case ImageFormat::heic: return heifData(picture, HeifImages::Codec::hevc, quality, name);
    case ImageFormat::avif: return heifData(picture, HeifImages::Codec::av1, std::min(quality, 0.99), name);
    default: throw ConvertError::encodeFailed(name);
    }
}

} // namespace tarnwick::ImageConvert
