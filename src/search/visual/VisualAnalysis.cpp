/*
 * Holds the extension sets, EXIF date parsing, colour measurement and shape naming that the
 * picture and video analyses build on. Most of the code serves swatches, which shrinks the
 * picture, counts pixels in coarse colour buckets, merges similar buckets, then joins those
 * sharing a name. The functions share no mutable state; the sets are built on first use and then
 * only read.
 */
#include "search/visual/VisualAnalysis.h"

#include <QColorSpace>
#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnwick::VisualAnalysis {

const QSet<QString>& pictureExtensions()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the returned reference stays valid until the program exits.
    static const QSet<QString> extensions{"jpg", "jpeg", "png", "heic", "heif", "tif", "tiff",
                                          "psd", "webp", "gif", "bmp", "avif", "jp2"};
    return extensions;
}

const QSet<QString>& videoExtensions()
{
    static const QSet<QString> extensions{"mov", "mp4", "m4v", "mxf", "mts", "m2ts", "3gp"};
    return extensions;
}

const QSet<QString>& documentExtensions()
{
    static const QSet<QString> extensions{"pdf", "svg"};
    return extensions;
}

bool isSupported(const QUrl& file)
{
    const QString extension = lowerExtension(file);
    return !extension.isEmpty()
        && (pictureExtensions().contains(extension) || videoExtensions().contains(extension)
            || documentExtensions().contains(extension));
}

QString lowerExtension(const QUrl& file)
{
    const QString name = file.path().section(u'/', -1);
    // The last dot counts: "a.tar.GZ" gives "gz", ".pdf" gives "pdf", and a name ending in a dot
    // gives an empty string.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

std::optional<double> exifDate(const QString& text)
{
    // Read as this machine's local time, as the camera's clock wrote it.
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!moment.isValid())
        return std::nullopt;
    return double(moment.toMSecsSinceEpoch()) / 1000;
}

namespace {

constexpr int kEdge = 96;

// A colour as the mean of `count` pixels, with channels from 0 to 255.
struct Cluster {
    qint64 count = 0;
    double red = 0, green = 0, blue = 0;

    double distance(const Cluster& other) const
    {
        return std::sqrt((red - other.red) * (red - other.red) + (green - other.green) * (green - other.green)
                         + (blue - other.blue) * (blue - other.blue));
    }
};

bool moreCommon(const Cluster& a, const Cluster& b)
{
    return a.count > b.count;
}

// The picture drawn once, squeezed, into a small premultiplied sRGB bitmap.
QImage smallBitmap(const QImage& picture)
{
    // Each side is capped on its own and never enlarged, so the proportions may change: 4000 × 50
    // becomes 96 × 50. Colour shares do not depend on shape.
    QImage bitmap(std::min(picture.width(), kEdge), std::min(picture.height(), kEdge),
                  QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return bitmap;
    // A new QImage holds uninitialised memory, and drawing a transparent picture over it would let
    // that show through.
    bitmap.fill(Qt::transparent);
    QImage source = picture;
    // A picture without a colour space is taken as sRGB already.
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace::SRgb);
    QPainter painter(&bitmap);
    // Without smoothing, pixels are picked rather than averaged, so edges do not produce blended
    // colours the picture does not contain.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, bitmap.width(), bitmap.height()), source);
    return bitmap;
}

} // namespace

QList<VisualAsset::Swatch> swatches(const QImage& picture, int limit)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const QImage bitmap = smallBitmap(picture);
    if (bitmap.isNull())
        return {};

    struct Bucket {
        qint64 count = 0, red = 0, green = 0, blue = 0;
    };
    // One bucket for each combination of the upper four bits of red, green and blue, 16 × 16 × 16
    // in all. The pixel (200, 100, 50) falls into 12 × 256 + 6 × 16 + 3 = 3171.
    std::array<Bucket, 4096> buckets{};
    qint64 measured = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* pixel = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, pixel += 4) {
            if (pixel[3] <= 64)
                continue;
            Bucket& bucket = buckets[size_t((pixel[0] >> 4) * 256 + (pixel[1] >> 4) * 16 + (pixel[2] >> 4))];
            ++bucket.count;
            // The full values are summed, so a bucket's colour is the mean of its pixels rather
            // than the corner of its cell.
            bucket.red += pixel[0];
            bucket.green += pixel[1];
            bucket.blue += pixel[2];
            ++measured;
        }
    }
    if (measured == 0)
        return {};

    std::vector<Cluster> clusters;
    for (const Bucket& bucket : buckets)
        if (bucket.count > 0)
            clusters.push_back({bucket.count, double(bucket.red) / double(bucket.count),
                                double(bucket.green) / double(bucket.count), double(bucket.blue) / double(bucket.count)});
    // Largest first, so that small clusters are drawn into dominant ones and not the other way
    // round.
    std::stable_sort(clusters.begin(), clusters.end(), moreCommon);

    std::vector<Cluster> merged;
    for (const Cluster& cluster : clusters) {
        // Takes the first entry nearer than 40, which is not necessarily the closest.
        const auto near = std::find_if(merged.begin(), merged.end(),
                                       [&](const Cluster& entry) { return entry.distance(cluster) < 40; });
        if (near == merged.end()) {
            merged.push_back(cluster);
            continue;
        }
        // The mean is weighted by pixels: red 200 with 300 pixels and red 220 with 100 give 205.
        // The entry shifts with each merge, and later clusters are compared with its new colour.
        const double total = double(near->count + cluster.count);
        const auto mean = [&](double a, double b) {
            return (a * double(cluster.count) + b * double(near->count)) / total;
        };
        *near = {near->count + cluster.count, mean(cluster.red, near->red), mean(cluster.green, near->green),
                 mean(cluster.blue, near->blue)};
    }
    // Merging changes the counts, so the order is established again.
    std::stable_sort(merged.begin(), merged.end(), moreCommon);

    QList<VisualAsset::Swatch> result;
    for (const Cluster& entry : merged) {
        // A share of the measured pixels, so a mostly transparent picture still has shares adding
        // up to about 1 before the limit cuts the list.
        const double share = double(entry.count) / double(measured);
        const QString name = colorName(entry.red / 255, entry.green / 255, entry.blue / 255);
        const auto same = std::find_if(result.begin(), result.end(),
                                       [&](const VisualAsset::Swatch& swatch) { return swatch.name == name; });
        // Two entries both named alike, with shares 0.4 and 0.1, become one of 0.5 under the hex
        // value of the larger.
        if (same != result.end()) {
            same->share += share;
            continue;
        }
        // Each channel is padded to two hexadecimal digits, so 10 becomes "0A".
        const QString hex = QStringLiteral("#%1%2%3")
                                .arg(std::lround(entry.red), 2, 16, QLatin1Char('0'))
                                .arg(std::lround(entry.green), 2, 16, QLatin1Char('0'))
                                .arg(std::lround(entry.blue), 2, 16, QLatin1Char('0'))
                                .toUpper();
        result.append({hex, share, name});
    }
    // The clamp turns a negative limit into an empty list and keeps a large one within the size
    // that first() accepts.
    return result.first(std::clamp<qsizetype>(limit, 0, result.size()));
}

QString aspectName(qint64 width, qint64 height)
{
    if (width < 1 || height < 1)
        return QStringLiteral("unknown");
    const double ratio = double(width) / double(height);
    static const std::pair<double, const char*> named[] = {
        {1.0, "square"}, {16.0 / 9.0, "16:9"}, {9.0 / 16.0, "9:16"}, {4.0 / 5.0, "4:5"}, {4.0 / 3.0, "4:3"}};
    for (const auto& [shape, word] : named) {
        // The named ratios lie more than 0.06 apart, so at most one can match. 1000 × 1020 has
        // ratio 0.98 and counts as square.
        if (std::abs(ratio - shape) < 0.03)
            return QString::fromLatin1(word);
    }
    if (ratio > 2.5)
        return QStringLiteral("wide");
    if (ratio < 0.4)
        return QStringLiteral("tall");
    // A ratio of exactly 1 was already named square. 2100 × 900, at 2.33, ends here as landscape.
    return ratio > 1 ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

} // namespace tarnwick::VisualAnalysis
