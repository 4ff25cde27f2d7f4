/*
 * Measures how see-through a picture is and uses that to decide how it is flattened or whether a
 * file counts as transparent. The measuring works on a small premultiplied copy, so its cost
 * hardly depends on the picture's content. For a file, a thumbnail comes first, from the desktop's
 * cache or from a reduced decode, and then goes through the same measurement as a picture in
 * memory.
 */
#include "media/images/PixelPrep.h"

#include "media/images/HeifImages.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/thumbnails/CachedThumbnail.h"
#include "platform/formats/PictureReadLimit.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick::PixelPrep {
namespace {

constexpr int kProbeSide = 64;
constexpr int kTransparencyThumbnail = 128;
// Megabytes Qt may allocate for the thumbnail's decode (a format that
// cannot scale while reading decodes whole first).
constexpr int kAllocationLimit = 256;
// The largest HEIF file read whole for the test.
constexpr qint64 kMostHeifBytes = qint64(256) << 20;

bool isTransparent(const QImage& picture)
{
    const std::optional<OpacityStats> stats = opacityStats(picture);
    // One counted sample is enough: in a 64 × 64 copy that is a share of 1/4096.
    return stats && stats->transparentShare > 0;
}

// Read whole (only when regular) before libheif sees it, as libheif would
// open a pipe and wait.
std::optional<QImage> heifThumbnail(const QByteArray& path)
{
    const WholeFile content = readWholeFile(path, kMostHeifBytes);
    if (content.error != 0)
        return std::nullopt;
    const std::optional<QImage> picture = HeifImages::decode(content.content);
    // Without an alpha channel there is nothing to measure, and the empty result makes
    // hasTransparency answer false.
    if (!picture || !picture->hasAlphaChannel())
        return std::nullopt;
    return downscaled(*picture, kTransparencyThumbnail);
}

std::optional<QImage> fileThumbnail(const QUrl& file)
{
    const QString name = file.fileName().toLower();
    if (name.endsWith(u".heic") || name.endsWith(u".heif") || name.endsWith(u".avif"))
        return heifThumbnail(nativePath(file));
    QFile content;
    if (openRegularFile(content, nativePath(file)) != ContentOpen::opened)
        return std::nullopt;
    // The reader borrows the open file, which is declared before it and so outlives it.
    QImageReader reader(&content);
    reader.setAutoTransform(true);
    // Asking for the format reads only the header: a picture stored without
    // alpha needs no decode. (A palette may still hold a transparent entry.)
    const QImage::Format format = reader.imageFormat();
    const bool palette =
        format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
    // An unknown format proves nothing about alpha, so it goes on to the decode like a palette
    // does.
    if (format != QImage::Format_Invalid && !palette
        && QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::IgnoresAlpha)
        return std::nullopt;
    // The lower bound of 1 keeps very thin pictures readable: 4000 × 10 would scale to 128 × 0 and
    // becomes 128 × 1. A picture that already fits, or declares no size, is read unscaled.
    if (const QSize declared = reader.size();
        declared.isValid() && std::max(declared.width(), declared.height()) > kTransparencyThumbnail)
        reader.setScaledSize(
            declared.scaled(kTransparencyThumbnail, kTransparencyThumbnail, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage thumbnail;
    if (!PictureReadLimit::allows(reader, kAllocationLimit) || !reader.read(&thumbnail) || thumbnail.isNull())
        return std::nullopt;
    return thumbnail;
}

} // namespace

std::optional<OpacityStats> opacityStats(const QImage& picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel())
        return std::nullopt;
    // Each side is limited on its own, so 1000 × 20 becomes 64 × 20 and nothing is enlarged. The
    // distortion does no harm, as only shares and averages are taken.
    const QImage small = picture
                             .scaled(std::clamp(picture.width(), 1, kProbeSide),
                                     std::clamp(picture.height(), 1, kProbeSide), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (small.isNull())
        return std::nullopt;
    qint64 transparent = 0;
    double light = 0;
    double alpha = 0;
    for (int y = 0; y < small.height(); ++y) {
        const uchar* pixel = small.constScanLine(y);
        for (int x = 0; x < small.width(); ++x, pixel += 4) {
            // Alpha 250 to 254 still counts as opaque.
            if (pixel[3] <= 249)
                ++transparent;
            // The channels are already multiplied by alpha, so each pixel weighs in by its
            // visibility and a fully transparent one adds nothing.
            light += 0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2];
            alpha += pixel[3];
        }
    }
    // Dividing by the summed alpha undoes the premultiplying and scales to 0 to 1: a white pixel
    // at alpha 128 adds 128 to both sums and gives 1.
    return OpacityStats{double(transparent) / double(qint64(small.width()) * small.height()),
                        alpha > 0 ? light / alpha : 0};
}

QImage flattened(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    const std::optional<OpacityStats> stats = opacityStats(picture);
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return picture;
    // A white logo on a transparent ground has a luminance near 1 and gets black behind it.
    // Without stats, or with nothing visible, the ground is white.
    flat.fill(stats && stats->transparentShare > 0 && stats->luminance >= 0.5 ? Qt::black : Qt::white);
    QPainter painter(&flat);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, picture);
    return flat;
}

QImage flattenedIfTransparent(const QImage& picture)
{
    return isTransparent(picture) ? flattened(picture) : picture;
}

QImage downscaled(const QImage& picture, int maxSide)
{
    const int longer = std::max(picture.width(), picture.height());
    // A null picture has sides of 0, so this test must come before the division by the longer
    // side.
    if (picture.isNull() || maxSide >= longer || maxSide < 1)
        return picture;
    // For 4000 × 3000 and a maxSide of 1000 the factor is 0.25, giving 1000 × 750.
    const double factor = double(maxSide) / longer;
    const int width = std::max(1, int(std::lround(picture.width() * factor)));
    const int height = std::max(1, int(std::lround(picture.height() * factor)));
    // Premultiplying before the smooth scaling keeps the hidden colours of transparent pixels from
    // bleeding into visible edges.
    const QImage smaller = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return smaller.isNull() ? picture : smaller;
}

bool hasTransparency(const QUrl& file, bool dataless)
{
    const std::optional<QImage> thumbnail =
        dataless ? CachedThumbnail::lookUp(file, kTransparencyThumbnail) : fileThumbnail(file);
    return thumbnail && isTransparent(*thumbnail);
}

} // namespace tarnwick::PixelPrep
