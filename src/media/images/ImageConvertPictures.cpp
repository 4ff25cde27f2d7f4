/*
 * Decodes picture data into upright QImages and converts between QImage and plain 32-bit pixel
 * words. decodeImage is the main path: it picks the entry of a multi-picture file, has Qt read it
 * untouched, notes the stated resolution, turns the pixels upright and expands palettes. Turning
 * prefers a direct copy and otherwise draws bands of rows on several threads. The other functions
 * flatten, scale and rasterise for the loaders and encoders. Nothing is shared between calls but a
 * constant default resolution, and decoding failures are thrown as ConvertError `unreadable`.
 */
#include "media/images/ImageConvertPictures.h"

#include "media/images/HeifImages.h"
#include "media/images/ImageFormat.h"
#include "media/images/HugePagePicture.h"
#include "media/images/OrientedCopy.h"
#include "platform/files/FileResources.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrentMap>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnwick::ImageConvert {
namespace {

// Divides dots per metre back into dots per inch: 11811 gives very nearly 300.
constexpr double kInchesPerMetre = 39.37007874015748;
// Smaller drawings are enlarged until their longer side reaches this, unless the caller's limit is
// lower.
constexpr int kSmallestVectorSide = 1024;

// Qt gives every picture a resolution, 96 dpi where the file states none;
// only one the file states travels on.
std::optional<double> statedDpi(const QImage& image)
{
    // Learned from a fresh QImage rather than written as a number, so it matches what Qt fills in.
    // A file that states exactly this resolution also counts as stating none.
    static const int unstated = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterX() == unstated)
        return std::nullopt;
    return image.dotsPerMeterX() / kInchesPerMetre;
}

int exifOrientation(QImageIOHandler::Transformations transformation)
{
    // Turns Qt's name for the transformation back into the EXIF number 1…8 that the turning code
    // works with; an untransformed picture gives 1.
    switch (transformation) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

// Where each EXIF orientation puts a stored pixel (x, y) of a W × H
// picture, as Qt's (m11, m12, m21, m22, dx, dy).
QTransform orientationTransform(int orientation, qreal width, qreal height)
{
    // A point goes to x' = m11·x + m21·y + dx and y' = m12·x + m22·y + dy. For orientation 6 and a
    // stored 4000 × 3000 picture, the top left corner (0, 0) lands at (3000, 0), the top right.
    // The default is orientation 8, not “leave alone”, so 1 must be filtered out beforehand, as
    // uprighted does.
    switch (orientation) {
    case 2: return {-1, 0, 0, 1, width, 0};
    case 3: return {-1, 0, 0, -1, width, height};
    case 4: return {1, 0, 0, -1, 0, height};
    case 5: return {0, 1, 1, 0, 0, 0};
    case 6: return {0, 1, -1, 0, height, 0};
    case 7: return {0, -1, -1, 0, height, width};
    default: return {0, -1, 1, 0, 0, width};
    }
}

// Rows of the turned picture drawn at a time by one thread: a turn is
// bound by memory, and a 24-megapixel photo turned by one thread takes as
// long as decoding it.
constexpr int kRowsPerBand = 512;

// The area of the largest ICO entry whose data the file holds, by the
// sizes its directory declares (0 stands for 256). The directory is read
// only as far as the file reaches, whatever count it claims.
int largestIcoEntry(const QByteArray& data)
{
    constexpr qsizetype kHeader = 6;
    constexpr qsizetype kEntry = 16;
    if (data.size() < kHeader)
        return 0;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype declared = qFromLittleEndian<quint16>(bytes + 4);
    // Dividing the remaining bytes by the entry size keeps each entry read below inside the data.
    const qsizetype count = std::min(declared, (data.size() - kHeader) / kEntry);
    int best = 0;
    // Starts below any real area so that the first usable entry is taken. When no entry is usable,
    // index 0 is returned and decoding decides.
    qint64 bestArea = -1;
    for (qsizetype index = 0; index < count; ++index) {
        const uchar* entry = bytes + kHeader + index * kEntry;
        const quint64 length = qFromLittleEndian<quint32>(entry + 8);
        const quint64 offset = qFromLittleEndian<quint32>(entry + 12);
        // Both values are 32-bit numbers held in 64 bits, so the sum cannot wrap round and pass
        // for a small one.
        if (offset + length > quint64(data.size()))
            continue;
        const qint64 area = qint64(entry[0] ? entry[0] : 256) * (entry[1] ? entry[1] : 256);
        // Strictly larger, so among entries of equal area the first in the directory wins; colour
        // depth plays no part.
        if (area > bestArea) {
            bestArea = area;
            best = int(index);
        }
    }
    return best;
}

// The largest ICNS entry by the sizes Qt's reader finds for its entries.
int largestIcnsEntry(QImageReader& reader, int count)
{
    int best = 0;
    qint64 bestArea = -1;
    for (int index = 0; index < count; ++index) {
        // An entry the reader cannot move to is skipped and can never be the best.
        if (!reader.jumpToImage(index))
            continue;
        QSize size = reader.size();
        // Where the reader does not know the size without decoding, the entry is decoded just to
        // measure it.
        if (!size.isValid()) {
            QImage entry;
            if (reader.read(&entry))
                size = entry.size();
        }
        // An entry that cannot be measured counts as area 0, so it loses to any that can.
        const qint64 area = size.isValid() ? qint64(size.width()) * size.height() : 0;
        if (area > bestArea) {
            bestArea = area;
            best = index;
        }
    }
    return best;
}

std::uint32_t unpremultiplied(std::uint32_t word)
{
    const std::uint32_t alpha = word >> 24;
    // Fully opaque words are already straight, and a fully transparent one has no colour to
    // recover and would divide by zero.
    if (alpha == 0 || alpha == 255)
        return word;
    const auto channel = [&](int shift) {
        const std::uint32_t value = (word >> shift) & 0xFF;
        // Adding half of alpha rounds to the nearest: value 64 at alpha 128 gives (16320 + 64) /
        // 128 = 128. The limit of 255 keeps a channel larger than its alpha from spilling into the
        // next one.
        return std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha) << shift;
    };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

} // namespace

int bestImageIndex(const QByteArray& data, const QString& name)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pathExtension(name).toLower().toLatin1());
    const int count = reader.imageCount();
    // Covers single pictures as well as data the reader cannot count.
    if (count < 2)
        return 0;
    const QByteArray format = reader.format();
    // The directory states the ICO sizes, so no entry needs decoding to compare them.
    if (format == "ico")
        return largestIcoEntry(data);
    if (format == "icns")
        return largestIcnsEntry(reader, count);
    // Other formats with several pictures, such as a TIFF with pages, use their first.
    return 0;
}

LoadedImage decodeImage(const QByteArray& data, const QString& name, int index, bool pickBest,
                        std::optional<int> largestSide)
{
    const QString extension = pathExtension(name).toLower();
    if (const std::optional<ImageFormat> format = ImageFormat::fromExtension(extension);
        format == ImageFormat::heic || format == ImageFormat::avif) {
        // Only the primary picture can be decoded, so a later index is refused unless the caller
        // left the choice open. `largestSide` has no effect here; loadImage scales the result down
        // itself.
        std::optional<QImage> image = (index == 0 || pickBest) ? HeifImages::decode(data) : std::nullopt;
        if (!image)
            throw ConvertError::unreadable(name);
        return {*image, std::nullopt};
    }
    // From here on the caller's index is replaced, so `pickBest` overrides it.
    if (pickBest)
        index = bestImageIndex(data, name);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The extension names the plugin to try first, since some formats (TGA)
    // carry no signature to be told by; the content decides when it fails.
    QImageReader reader(&buffer, extension.toLatin1());
    // Qt must not turn the picture itself, as uprighted does so below and it would be turned
    // twice. The reader still reports the transformation.
    reader.setAutoTransform(false);
    // A reader that reports no count is still allowed index 0. Jumping is asked only for later
    // pictures, so a plugin that cannot jump can still read its first.
    if (index < 0 || index >= std::max(reader.imageCount(), 1) || (index > 0 && !reader.jumpToImage(index)))
        throw ConvertError::unreadable(name);
    // The square box fits the stored picture whichever way it is turned.
    if (const QSize stored = reader.size(); largestSide && stored.isValid()
        && std::max(stored.width(), stored.height()) > *largestSide)
        reader.setScaledSize(stored.scaled(*largestSide, *largestSide, Qt::KeepAspectRatio));
    const int orientation = exifOrientation(reader.transformation());
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw ConvertError::unreadable(name);
    // Taken from the picture as stored, before turning swaps the two axes' resolutions.
    const std::optional<double> dpi = statedDpi(image);
    // Turning comes first: a palette picture that needs it is already painted as 32-bit pixels
    // there, and expandIndexed then passes it through.
    return {expandIndexed(uprighted(image, orientation)), dpi};
}

QImage uprighted(const QImage& image, int orientation)
{
    // Orientation 1 and numbers outside 2…8 give back the same picture, without a copy.
    if (orientation < 2 || orientation > 8 || image.isNull())
        return image;
    // Orientations 5 to 8 include a quarter turn, so 4000 × 3000 becomes 3000 × 4000.
    const QSize size = orientation >= 5 ? image.size().transposed() : image.size();
    // Qt paints on every format but palette and one-bit pictures.
    const QImage::Format format = image.format();
    const bool paintable =
        format != QImage::Format_Indexed8 && format != QImage::Format_Mono && format != QImage::Format_MonoLSB;
    // The picture starts with undefined pixels, so one of the two ways below must write every one
    // of them.
    QImage upright = hugePagePicture(size, paintable                  ? format
                                           : image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
    if (upright.isNull())
        return image;
    // A new picture has no colour space of its own; without this the colours would later be read
    // as if the file had no profile.
    upright.setColorSpace(image.colorSpace());
    upright.setDotsPerMeterX(orientation >= 5 ? image.dotsPerMeterY() : image.dotsPerMeterX());
    upright.setDotsPerMeterY(orientation >= 5 ? image.dotsPerMeterX() : image.dotsPerMeterY());

    // The direct copy reports whether it handled this format and orientation; only when it did not
    // does the slower painting run.
    if (copyOriented(image, orientation, upright))
        return upright;
    // Each band is a picture over its own rows of the result, so that
    // every thread has a painter of its own; the calling thread draws
    // bands too, so this never waits for a free pool thread.
    QList<int> bands;
    // A result 4000 rows high gives eight bands, the last starting at 3584 with 416 rows.
    for (int top = 0; top < size.height(); top += kRowsPerBand)
        bands.append(top);
    const QTransform turn = orientationTransform(orientation, image.width(), image.height());
    // Fetched once, before the threads start: bits() may detach the picture, which must not happen
    // while bands are being drawn.
    uchar* rows = upright.bits();
    const qsizetype bytesPerLine = upright.bytesPerLine();
    QtConcurrent::blockingMap(bands, [&](int top) {
        const int height = std::min(kRowsPerBand, size.height() - top);
        // The band borrows the rows and owns nothing. That holds because the bands do not overlap
        // and blockingMap returns only when the last one is drawn, while `upright` is still alive.
        QImage band(rows + top * bytesPerLine, size.width(), height, bytesPerLine, upright.format());
        QPainter painter(&band);
        // Every pixel is copied once, unblended and unresampled.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Qt applies the left factor first: the whole picture is turned, then shifted up so that
        // row `top` becomes the band's row 0. Whatever falls outside the band is clipped.
        painter.setTransform(turn * QTransform::fromTranslate(0, -top));
        painter.drawImage(0, 0, image);
    });
    return upright;
}

QImage expandIndexed(const QImage& image)
{
    const QImage::Format format = image.format();
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono && format != QImage::Format_MonoLSB)
        return image;
    // Expanded with alpha first, since what counts is the pixels in use: a transparent palette
    // entry that no pixel refers to should not make the picture transparent.
    const QImage rgba = image.convertToFormat(QImage::Format_ARGB32);
    if (rgba.isNull())
        return image;
    for (int y = 0; y < rgba.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgba.constScanLine(y));
        if (std::any_of(line, line + rgba.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return rgba;
    }
    // An opaque picture drops its alpha channel, so hasAlphaChannel is false and flattenedOnWhite
    // returns it as it is.
    const QImage rgb = rgba.convertToFormat(QImage::Format_RGB32);
    return rgb.isNull() ? rgba : rgb;
}

QImage flattenedOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return image;
    // Carried over by hand, because painting transfers only pixels.
    flat.setColorSpace(image.colorSpace());
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    // The painter's default mode blends over the white: black at alpha 128 comes out as a mid grey
    // of about 127.
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

QImage scaled(const QImage& image, int longestSide)
{
    const int longer = std::max(image.width(), image.height());
    if (longer <= 0 || longestSide <= 0)
        return {};
    const double factor = double(longestSide) / longer;
    // Each side is rounded and kept at 1 or more: 5000 × 10 scaled to 64 would give a height of
    // 0.128, and becomes 64 × 1. A picture smaller than `longestSide` is enlarged, so callers that
    // do not want this check first, as iconCanvas does.
    const int width = std::max(1, int(std::lround(image.width() * factor)));
    const int height = std::max(1, int(std::lround(image.height() * factor)));
    // Smoothing on premultiplied pixels weighs colours by their alpha, so the hidden colour of
    // transparent pixels does not bleed into the edges.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage rasterizeVector(const QByteArray& data, const QString& name, std::optional<int> largestSide)
{
    QSvgRenderer renderer(data);
    const QSizeF points = renderer.defaultSize();
    if (!renderer.isValid() || points.width() <= 0 || points.height() <= 0)
        throw ConvertError::unreadable(name);
    const double longer = std::max(points.width(), points.height());
    const int mostSide = std::clamp(largestSide.value_or(kMostVectorSide), 1, kMostVectorSide);
    // A 200 × 100 drawing is enlarged 5.12 times to 1024 × 512. With a limit of 256 the second
    // term, 1.28, wins and gives 256 × 128. A drawing already over the smallest side keeps its own
    // size unless it passes the limit.
    const double scale = std::min(std::max(1.0, kSmallestVectorSide / longer), double(mostSide) / longer);
    // Rounding could take a very thin drawing's short side to 0, hence the lower bound.
    const int width = std::clamp(int(std::lround(points.width() * scale)), 1, mostSide);
    const int height = std::clamp(int(std::lround(points.height() * scale)), 1, mostSide);
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        throw ConvertError::unreadable(name);
    // QImage does not clear its memory, and a drawing need not cover its whole area.
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return bitmap;
}

PixelWords pixels(const QImage& image)
{
    QImage source = image;
    // The words carry no profile, so colours are brought to sRGB here; a picture without a valid
    // colour space is taken as it stands.
    if (const QColorSpace space = image.colorSpace(); space.isValid() && space != QColorSpace::SRgb)
        source = image.convertedToColorSpace(QColorSpace::SRgb);
    const bool premultiplied = source.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    // Premultiplied pictures are un-premultiplied here, with rounding to the
    // nearest, rather than by Qt's faster approximation.
    source = source.convertToFormat(premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    // Sized from the original picture, so even a failed conversion returns as many words as the
    // width and height promise.
    PixelWords result{image.width(), image.height(), {}};
    // Words that cannot be read stay transparent black.
    result.words.resize(size_t(result.width) * size_t(result.height));
    if (source.isNull() || source.size() != image.size())
        return result;
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        std::uint32_t* out = result.words.data() + size_t(y) * size_t(result.width);
        if (premultiplied)
            std::transform(line, line + source.width(), out, unpremultiplied);
        else
            std::memcpy(out, line, size_t(source.width()) * 4);
    }
    return result;
}

std::optional<QImage> imageFromPixels(std::span<const std::uint32_t> words, int width, int height)
{
    // Too many words are refused, but too few are accepted and leave the rest of the picture
    // transparent.
    if (width < 1 || height < 1 || words.size() > size_t(width) * size_t(height))
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    // A new QImage holds undefined pixels, which rows past the end of `words` would otherwise
    // show.
    image.fill(0);
    image.setColorSpace(QColorSpace::SRgb);
    for (int y = 0; y < height; ++y) {
        const size_t first = size_t(y) * size_t(width);
        if (first >= words.size())
            break;
        // With a width of 4 and 10 words, rows 0 and 1 are full, row 2 receives two words and the
        // loop ends at row 3.
        const size_t count = std::min(size_t(width), words.size() - first);
        std::memcpy(image.scanLine(y), words.data() + first, count * 4);
    }
    return image;
}

} // namespace tarnwick::ImageConvert
