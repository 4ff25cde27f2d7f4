/*
 * Turns picture files into upright QImages and QImages back into file bytes. Loading reads the
 * whole file into memory first, then picks a reader by the file's extension: EPS, SVG, or the
 * general decoder that also takes care of orientation and multi-picture files. Encoding goes the
 * other way: flatten where the format needs it, stamp the resolution, then hand the picture to
 * that format's writer. Failures leave as ConvertError carrying the name to show, except for
 * errors the EPS and WebP code throw themselves. The only state kept between calls is the list of
 * writable formats, built once.
 */
#include "media/images/ImageConvert.h"

#include "core/files/FolderPaths.h"
#include "media/formats/EPSImage.h"
#include "media/formats/EPSPreview.h"
#include "media/images/HeifImages.h"
#include "media/images/ImageConvertIcons.h"
#include "media/images/ImageConvertPictures.h"
#include "media/webp/WebPEncoder.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <variant>
#include <cmath>

namespace tarnwick::ImageConvert {
namespace {

// Dots per inch times this gives the dots per metre QImage stores: 300 dpi becomes 11811.
constexpr double kInchesPerMetre = 39.37007874015748;
// The largest picture file read whole for a conversion.
constexpr qint64 kMostPictureBytes = qint64(2) * 1024 * 1024 * 1024;

QByteArray wholeFile(const QUrl& url, const QString& name)
{
    // Whatever error the read reports becomes the one `unreadable` message.
    WholeFile file = readWholeFile(nativePath(url), kMostPictureBytes);
    if (file.error)
        throw ConvertError::unreadable(name);
    // The content is a member of a local, which a plain return would copy; the move hands over the
    // bytes instead.
    return std::move(file.content);
}

// The picture an EPS file carries: its raster or preview bitmap as it is,
// its TIFF preview decoded like any picture file.
LoadedImage epsPicture(const QByteArray& data, const QString& name)
{
    // An EPSImage::ReadError thrown here is not caught, so callers of loadImage must expect it
    // beside ConvertError.
    EPSImage::Picture picture = EPSImage::read(data);
    // The embedded TIFF keeps the EPS file's name for messages. That name's extension is also what
    // the decoder tries first, before it falls back on the content.
    if (const auto* tiff = std::get_if<EPSImage::TIFF>(&picture))
        return decodeImage(tiff->bytes, name, 0, true);
    const auto& bitmap = std::get<EPSImage::Bitmap>(picture);
    // None here means a side below 1, more words than the sides allow, or no memory for the
    // picture.
    std::optional<QImage> image = imageFromPixels(bitmap.pixels, bitmap.width, bitmap.height);
    if (!image)
        throw ConvertError::unreadable(name);
    return {*image, std::nullopt};
}

QByteArray epsData(const QImage& image, std::optional<double> dpi, const QString& name)
{
    // The EPS writer takes bare 32-bit words, so the picture goes through `pixels`, which also
    // converts it to sRGB and straight alpha.
    const PixelWords words = pixels(image);
    return EPSPreview::epsData(words.width, words.height, words.words, name, dpi.value_or(72));
}

// `compression` in Qt's TIFF writer's terms: 0 none, 1 LZW.
QByteArray writtenByQt(const QImage& image, const char* format, int quality, const QString& name,
                       int compression = 0)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's default in place; the callers for PNG, TIFF and BMP
    // pass -1.
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression)
        writer.setCompression(compression);
    if (!writer.write(image))
        throw ConvertError::encodeFailed(name);
    return buffer.data();
}

// The top of the quality scale keeps every pixel: lossless.
QByteArray webpData(const QImage& image, double quality)
{
    const PixelWords words = pixels(image);
    // The same point at which a percentage would round to 100: 0.994 is still lossy, 0.995 is not.
    if (quality >= 0.995)
        return WebPEncoder::encodeLossless(words.width, words.height, words.words);
    return WebPEncoder::encodeLossy(words.width, words.height, words.words, quality);
}

QByteArray heifData(const QImage& image, HeifImages::Codec codec, double quality, const QString& name)
{
    // The 0…1 share becomes libheif's whole-number scale by rounding, so 0.9 asks for 90.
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
    // Both values go into one arg() call, which fills the markers in a single pass; with chained
    // calls, a “%2” inside a file name would be replaced by the reason.
    return {Reason::writeFailed, localized("Can’t write %1: %2").arg(name, reason)};
}

ConvertError ConvertError::folderNotWritable(const QString& name)
{
    return {Reason::folderNotWritable, localized("“%1” is read-only — choose another destination.").arg(name)};
}

LoadedImage loadImage(const QUrl& url, std::optional<int> largestSide)
{
    const QString name = displayName(url);
    const QByteArray data = wholeFile(url, name);
    // None for an extension ImageFormat does not know. Such a file matches neither special case
    // and goes to the general decoder.
    const std::optional<ImageFormat> format = ImageFormat::fromURL(url);
    LoadedImage loaded;
    if (format == ImageFormat::eps)
        loaded = epsPicture(data, name);
    else if (pathExtension(lastPathComponent(url)).toLower() == u"svg")
        loaded = {rasterizeVector(data, name, largestSide), std::nullopt};
    else
        loaded = decodeImage(data, name, 0, true, largestSide);
    // Not every path above honours `largestSide`: the EPS and HEIF readers return the full
    // picture. This brings those down, so 4000 × 3000 with a side of 1000 becomes 1000 × 750, and
    // leaves a picture already within the limit alone.
    if (largestSide && std::max(loaded.image.width(), loaded.image.height()) > *largestSide)
        loaded.image =
            loaded.image.scaled(*largestSide, *largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return loaded;
}

QList<LoadedImage> loadPages(const QUrl& url)
{
    // Only TIFF is split into pages; an ICO or ICNS still gives its one best picture through
    // loadImage.
    if (ImageFormat::fromURL(url) != ImageFormat::tiff)
        return {loadImage(url)};
    const QString name = displayName(url);
    const QByteArray data = wholeFile(url, name);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // At least one page is tried even when the reader counts none, so a damaged TIFF reaches
    // decodeImage and throws `unreadable` rather than giving an empty list.
    const int count = std::max(QImageReader(&buffer, "tiff").imageCount(), 1);
    QList<LoadedImage> pages;
    // `pickBest` is off so that the page number is used as given. One page that fails throws away
    // the pages before it.
    for (int page = 0; page < count; ++page)
        pages.append(decodeImage(data, name, page, false));
    return pages;
}

QByteArray encode(const QImage& image, ImageFormat format, std::optional<double> dpi, const QString& name,
                  double quality, bool compressTIFF)
{
    const bool flattened = format == ImageFormat::jpeg || format == ImageFormat::bmp || format == ImageFormat::eps;
    // A QImage of its own: setting the resolution below leaves the caller's image as it was.
    QImage picture = flattened ? flattenedOnWhite(image) : image;
    if (dpi && format != ImageFormat::bmp) {
        const int dotsPerMetre = int(std::lround(*dpi * kInchesPerMetre));
        picture.setDotsPerMeterX(dotsPerMetre);
        picture.setDotsPerMeterY(dotsPerMetre);
    }
    // Only the JPEG writer uses this clamped percentage; WebP, HEIC and AVIF are given the share
    // itself.
    const int percent = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    switch (format) {
    case ImageFormat::jpeg: return writtenByQt(picture, "jpeg", percent, name);
    case ImageFormat::png: return writtenByQt(picture, "png", -1, name);
    case ImageFormat::tiff: return writtenByQt(picture, "tiff", -1, name, compressTIFF ? 1 : 0);
    case ImageFormat::bmp: return writtenByQt(picture, "bmp", -1, name);
    case ImageFormat::webp: return webpData(picture, quality);
    case ImageFormat::heic: return heifData(picture, HeifImages::Codec::hevc, quality, name);
    // Capped so that the AV1 encoder is asked for 99 at most, even at full quality.
    case ImageFormat::avif: return heifData(picture, HeifImages::Codec::av1, std::min(quality, 0.99), name);
    case ImageFormat::ico: return icoData(picture, name);
    case ImageFormat::icns: return icnsData(picture, name);
    case ImageFormat::eps: return epsData(picture, dpi, name);
    // Formats without a writer end here. A format added to writableFormats needs a case in this
    // switch too, or it would be offered and then fail.
    default: throw ConvertError::encodeFailed(name);
    }
}

const QList<ImageFormat>& writableFormats()
{
    // The initialiser runs once, on the first call, and C++ makes concurrent first callers wait
    // for it. The result then stays fixed for the life of the process.
    static const QList<ImageFormat> formats = [] {
        QList<ImageFormat> found;
        for (const ImageFormat format : ImageFormat::allCases) {
            switch (format) {
            case ImageFormat::heic:
                if (HeifImages::canEncode(HeifImages::Codec::hevc))
                    found.append(format);
                break;
            case ImageFormat::avif:
                if (HeifImages::canEncode(HeifImages::Codec::av1))
                    found.append(format);
                break;
            case ImageFormat::jpeg:
            case ImageFormat::png:
            case ImageFormat::tiff:
            case ImageFormat::webp:
            case ImageFormat::bmp:
            case ImageFormat::ico:
            case ImageFormat::eps:
            case ImageFormat::icns:
                found.append(format);
                break;
            // Formats that can be read but not written are left out.
            default:
                break;
            }
        }
        return found;
    }();
    return formats;
}

} // namespace tarnwick::ImageConvert
