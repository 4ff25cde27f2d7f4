/*
 * Shrinks a decoded picture by trial: it encodes in memory, compares the byte count with the
 * target and halves a range of qualities or scales. reduceImage first refuses sources holding
 * several pictures, then takes one of two paths: full size through fitQuality, or, with Resolution
 * chosen and the lock off, a fixed quality with redraw at varying scales. roleOf supplies the
 * format and label for both. The paths meet in one Reduced value, whose note is extended after its
 * size is compared with the target; a lossless re-save under the lock returns before that.
 */
#include "media/compressor/ImageReduction.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/Compressor.h"
#include "media/compressor/ImageEncoder.h"
#include "media/compressor/PictureCount.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// Used for each scale trial, and as the lower end when a lossy source already fits at this
// quality.
constexpr double kFixedQuality = 0.85;
constexpr double kLowestQuality = 0.2;
// Nine halvings of 0.2…1.0 leave a gap of 0.8 / 512, about 0.0016.
constexpr int kQualitySteps = 9;
// Eight halvings of 0.05…1.0 leave a gap of 0.95 / 256, about 0.0037.
constexpr int kScaleSteps = 8;
constexpr double kLowestScale = 0.05;
// The source is read again only for its picture count and notes; the
// caller has decoded it already within the same bound.
constexpr qint64 kMostSourceBytes = qint64(2) * 1024 * 1024 * 1024;

// How a source is written: its output format, the label notes use, whether
// it is lossy (else lossless, and `format` is the JPEG it may become).
struct OutputRole {
    ImageFormat format;
    QString label;
    bool lossy;
};

// Expects a lower-case extension. The HEIC test comes first and needs no recognised format;
// whatever matches no lossy kind falls through to the lossless role.
OutputRole roleOf(const QString& extension, std::optional<ImageFormat> format)
{
    if (extension == u"heic"_s || extension == u"heif"_s)
        return {ImageFormat::heic, u"HEIC"_s, true};
    if (format == ImageFormat::jpeg)
        return {ImageFormat::jpeg, u"JPEG"_s, true};
    if (format == ImageFormat::webp)
        return {ImageFormat::webp, u"WebP"_s, true};
    return {ImageFormat::jpeg, u"JPEG"_s, false};
}

// The lossless formats this machine writes back in their own kind.
bool writesLosslessly(std::optional<ImageFormat> format)
{
    return format == ImageFormat::png || format == ImageFormat::tiff || format == ImageFormat::bmp;
}

QString percent(double quality) { return QString::number(quality * 100, 'f', 0); }

struct Reduced {
    QByteArray data;
    QString note;
    // Empty for a scaled or whole re-save, which the closing notes tell apart from a searched
    // quality.
    std::optional<double> quality;  // for a result of the quality search
};

} // namespace

QualityFit fitQuality(const QImage& picture, ImageFormat format, qint64 targetBytes, std::optional<double> dpi,
                      double low, double high, const CarriedMetadata& metadata)
{
    if (std::optional<QByteArray> first = encodePicture(picture, format, high, dpi, metadata);
        first && first->size() <= targetBytes)
        return {std::move(first), high};
    QualityFit best;
    const double floor = low;
    // Assumes that a higher quality gives a larger file. From 0.2…1.0 the first trial is 0.6; if
    // that fits, 0.8 is next, and if 0.8 is too big, 0.7. The best fit so far is kept, so a last
    // trial over the target does no harm.
    for (int step = 0; step < kQualitySteps; ++step) {
        const double mid = (low + high) / 2;
        std::optional<QByteArray> data = encodePicture(picture, format, mid, dpi, metadata);
        // An encoder failure ends the search, but a fit found earlier still stands.
        if (!data)
            break;
        if (data->size() <= targetBytes) {
            best = {std::move(data), mid};
            low = mid;
        } else {
            high = mid;
        }
    }
    if (best.data)
        return best;
    // The halvings only approach the low end (0.2016 for 0.2) and never try it, so it gets its own
    // encode here. Its size is not checked; the caller must compare it with the target.
    if (std::optional<QByteArray> last = encodePicture(picture, format, floor, dpi, metadata))
        return {std::move(last), floor};
    return {};
}

std::optional<QByteArray> encodeImage(const QImage& picture, bool lossy, ImageFormat format,
                                      std::optional<double> dpi, const CarriedMetadata& metadata)
{
    return encodePicture(picture, format, lossy ? std::optional(kFixedQuality) : std::nullopt, dpi, metadata);
}

bool isOpaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    // One known 32-bit layout lets the loop read alpha the same way for any source format. A
    // picture that has an alpha channel but only 255 in it counts as opaque, and so may become a
    // JPEG.
    const QImage words = picture.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < words.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(words.constScanLine(row));
        for (int column = 0; column < words.width(); ++column) {
            if (qAlpha(line[column]) != 255)
                return false;
        }
    }
    return true;
}

QString scaledNote(const QImage& picture, double scale)
{
    // Truncated, not rounded: a side of 1001 at 0.525 reads 525.
    return localized("scaled to %1 × %2").arg(int(picture.width() * scale)).arg(int(picture.height() * scale));
}

ImageResult reduceImage(const QImage& picture, std::optional<double> dpi, const QUrl& source, qint64 sourceBytes,
                        qint64 targetBytes, bool allowJPEG, ImageMethod method, bool lockResolution)
{
    const QString name = lastPathComponent(source);
    const QString extension = pathExtension(name);
    const std::optional<ImageFormat> format = ImageFormat::fromURL(source);
    const OutputRole role = roleOf(extension.toLower(), format);

    // Every kind is counted: a burst or a multi-picture JPEG would lose all
    // but its first picture as surely as a multi-page TIFF would.
    const WholeFile file = readWholeFile(nativePath(source), kMostSourceBytes);
    // A source that can't be read again counts as one picture, so the reduction goes on with the
    // pixels already decoded.
    if (const int count = file.error ? 1 : pictureCount(file.content, extension.toLower()); count >= 2)
        throw CompressError::failed(
            name, localized("it has %1 pages or frames, and re-saving it would keep only the first one, so it was "
                            "left unchanged. Split it into single pictures first (Convert), then reduce those.")
                      .arg(count));
    const CarriedMetadata metadata = CarriedMetadata::of(file.content);
    // When the target is no smaller than the source, quality 1.0 could fit at once and give a
    // needlessly large file, so the search stops at 0.95.
    const double top = targetBytes >= sourceBytes ? 0.95 : 1.0;

    Reduced reduced;
    QString outExt = extension;
    // The lock overrides Resolution: either way the pixel size stays and only the quality may
    // change.
    if (method == ImageMethod::compression || lockResolution) {
        if (!role.lossy) {
            // Transparency would be lost in a JPEG, so only opaque pictures change format. The
            // role already names JPEG for the search below; only the extension is replaced.
            if (allowJPEG && isOpaque(picture)) {
                outExt = u"jpg"_s;
            } else if (lockResolution && writesLosslessly(format)) {
                const std::optional<QByteArray> data = encodeImage(picture, false, *format, dpi, metadata);
                if (!data)
                    throw CompressError::failed(name, localized("re-saving at full size failed"));
                QString note = localized("lossless, full size");
                if (data->size() > targetBytes)
                    note += localized(" · kept full resolution — target not reached");
                // Returned at once, even over the target, because a lossless format has no quality
                // to search; the flag tells the caller why.
                return {*data, note, extension, true};
            } else if (lockResolution && format) {
                throw CompressError::failed(name, localized("re-saving at full size failed"));
            } else if (lockResolution) {
                throw CompressError::failed(
                    name, localized("Tarnwick can’t re-save this format at full size, and Lock resolution is on. "
                                    "Turn off Lock resolution and choose Resolution to make it smaller."));
            } else {
                throw CompressError::needsResolution(name);
            }
        }
        const QualityFit fit = fitQuality(picture, role.format, targetBytes, dpi, kLowestQuality, top, metadata);
        if (!fit.data)
            throw CompressError::failed(name, role.label + localized(" encoding failed"));
        reduced = {*fit.data, localized("%1 %2%, full size").arg(role.label, percent(fit.quality)), fit.quality};
    } else {
        // Reached only with the lock off. A lossless source keeps its own kind if it can be
        // written back, else it becomes PNG, which keeps transparency.
        const ImageFormat kept = role.lossy ? role.format
            : writesLosslessly(format)      ? *format
                                            : ImageFormat(ImageFormat::png);
        if (!role.lossy && !writesLosslessly(format))
            outExt = u"png"_s;
        std::optional<QByteArray> whole;
        if (role.lossy) {
            whole = encodePicture(picture, kept, kFixedQuality, dpi, metadata);
            // If 0.85 already fits at full size, no pixels need to go; the room left is spent on
            // quality between 0.85 and the top.
            if (whole && whole->size() <= targetBytes) {
                QualityFit fit = fitQuality(picture, kept, targetBytes, dpi, kFixedQuality, top, metadata);
                if (!fit.data)
                    fit = {whole, kFixedQuality};
                reduced = {*fit.data, localized("full size · %1 %2%").arg(role.label, percent(fit.quality)),
                           fit.quality};
            }
        }
        // Still empty for lossless sources and for lossy ones over the target at 0.85: these go on
        // to the scale search.
        if (reduced.data.isEmpty()) {
            whole = encodeImage(picture, role.lossy, kept, dpi, metadata);
            if (!whole)
                throw CompressError::notSmaller(name);
            double scale = 1;
            QByteArray best;
            if (whole->size() <= targetBytes) {
                best = *whole;
            } else {
                double low = kLowestScale;
                double high = 1.0;
                for (int step = 0; step < kScaleSteps; ++step) {
                    const double mid = (low + high) / 2;
                    // Each trial draws from the original picture, so scaling losses don't add up.
                    // The sides are limited separately: 4000 × 100 at 0.0537 becomes 214 × 16, not
                    // 214 × 5.
                    const std::optional<QImage> drawn =
                        redraw(picture, scaledSide(picture.width(), mid), scaledSide(picture.height(), mid));
                    const std::optional<QByteArray> data =
                        drawn ? encodeImage(*drawn, role.lossy, kept, dpi, metadata) : std::nullopt;
                    if (!data)
                        break;
                    if (data->size() <= targetBytes) {
                        best = *data;
                        scale = mid;
                        low = mid;
                    } else {
                        high = mid;
                    }
                }
                // Even the smallest scale tried, about 0.054, was over the target, or an encode
                // failed before anything fitted.
                if (best.isEmpty())
                    throw CompressError::notSmaller(name);
            }
            // The search's largest scale is about 0.996, so 0.999 separates a scaled result from a
            // whole one.
            QString note = scale < 0.999 ? scaledNote(picture, scale) : localized("already small enough");
            if (role.lossy)
                note += localized(" · %1 %2%").arg(role.label, percent(kFixedQuality));
            reduced = {best, note, std::nullopt};
        }
    }

    const qint64 bytes = reduced.data.size();
    if (lockResolution && bytes > targetBytes)
        reduced.note += localized(" · kept full resolution — target not reached");
    // Explains a result well under the target: for 1,000,000 bytes, one below 850,000. A quality
    // short of the top means the search was stopped by size; otherwise there was no higher quality
    // to use.
    if (double(targetBytes) * 0.85 > double(bytes) && targetBytes < sourceBytes) {
        if (reduced.quality && *reduced.quality < top - 0.001)
            reduced.note += localized(" · the next %1 quality step is over the target").arg(role.label);
        else
            reduced.note += localized(" · best quality is already smaller than the target");
    }
    return {reduced.data, reduced.note, outExt, false};
}

} // namespace tarnwick::Compressor
