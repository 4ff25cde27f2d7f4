#include "media/info/MediaInfoReaders.h"

#include "media/images/HeifImages.h"
#include "media/info/OfficeInfo.h"
#include "media/info/PngHeaderProbe.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/thumbnails/DecodingHelper.h"
#include "platform/thumbnails/ThumbnailGenerator.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tarnwick::MediaInfoReaders {
namespace {

// The largest picture Qt may allocate for the decode, in megabytes.
constexpr int kAllocationLimit = 256;
constexpr double kInchesPerMetre = 0.0254;

QString colorModel(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid: return QStringLiteral("—");
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8: return QStringLiteral("Gray");
    default: return QStringLiteral("RGB");
    }
}

std::optional<qint64> bitsPerSample(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid: return std::nullopt;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_RGB30:
    case QImage::Format_BGR30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_A2BGR30_Premultiplied: return 10;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied: return 16;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied: return 32;
    default: return 8;
    }
}

bool hasAlpha(QImage::Format format)
{
    return format != QImage::Format_Invalid
        && QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

// Qt gives a picture that stores no resolution the default of a new image,
// so that value counts as none.
std::optional<qint64> dpiOf(const QImage& image)
{
    const QImage fresh(1, 1, QImage::Format_ARGB32);
    for (const auto& [stored, unset] : {std::pair{image.dotsPerMeterX(), fresh.dotsPerMeterX()},
                                        std::pair{image.dotsPerMeterY(), fresh.dotsPerMeterY()}}) {
        if (stored > 0 && stored != unset)
            return qint64(std::round(stored * kInchesPerMetre));
    }
    return std::nullopt;
}

std::optional<ImageInfo> heifInfo(const QFile& file)
{
    const std::optional<HeifImages::Facts> facts =
        HeifImages::facts("/proc/self/fd/" + QByteArray::number(file.handle()));
    if (!facts)
        return std::nullopt;
    ImageInfo info;
    info.pixelWidth = facts->size.width();
    info.pixelHeight = facts->size.height();
    info.colorModel = QStringLiteral("RGB");
    if (!facts->iccProfile.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(facts->iccProfile);
        if (space.isValid() && !space.description().isEmpty())
            info.profile = space.description();
    }
    if (facts->bitDepth)
        info.bitDepth = *facts->bitDepth;
    info.hasAlpha = facts->hasAlpha;
    return info;
}

std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    return value.isDouble() && std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<QJsonObject> helperFacts(const char* kind, const QString& path)
{
    const std::optional<QByteArray> output =
        DecodingHelper::run({QStringLiteral("facts"), QLatin1StringView(kind), QStringLiteral("--"), path});
    if (!output)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*output);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// A whole count that fits, rounded; none for anything else.
std::optional<qint64> whole(std::optional<double> value)
{
    if (!value || !(std::abs(*value) < 9e15))
        return std::nullopt;
    return qint64(std::round(*value));
}

} // namespace

std::optional<ImageInfo> readImageInfo(const QString& path)
{
    QFile file;
    if (openRegularFile(file, nativePath(path)) != ContentOpen::opened)
        return std::nullopt;
    QImageReader reader(&file);
    reader.setAllocationLimit(kAllocationLimit);
    // The size as stored, like the file's own header says it.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return heifInfo(file);
    QSize size = reader.size();
    QImage::Format format = reader.imageFormat();
    ImageInfo info;
    // A PNG's resolution and profile come from its head, at any size.
    std::optional<QImage> head = size.isValid() && reader.format() == "png" ? pngHeaderProbe(file) : std::nullopt;
    if (head || !size.isValid() || ThumbnailGenerator::decodesInProcess(size, file.size())) {
        // Else one pixel is asked for: JPEG decodes no more, the others
        // decode whole and keep the one. A scaled decode would scale the
        // resolution with it in some readers and not in others.
        if (size.isValid() && !head)
            reader.setClipRect(QRect(0, 0, 1, 1));
        const QImage probe = head ? *head : reader.read();
        if (!probe.isNull()) {
            if (!size.isValid())
                size = probe.size();
            if (format == QImage::Format_Invalid)
                format = probe.format();
            info.dpi = dpiOf(probe);
            if (const QColorSpace space = probe.colorSpace(); space.isValid() && !space.description().isEmpty())
                info.profile = space.description();
        }
    }
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    info.pixelWidth = size.width();
    info.pixelHeight = size.height();
    info.colorModel = colorModel(format);
    info.bitDepth = bitsPerSample(format);
    info.hasAlpha = hasAlpha(format);
    return info;
}

std::optional<VideoInfo> readVideoInfo(const QString& path)
{
    const std::optional<QJsonObject> facts = helperFacts("video", path);
    if (!facts)
        return std::nullopt;
    VideoInfo info;
    info.width = std::abs(whole(number(*facts, "width")).value_or(0));
    info.height = std::abs(whole(number(*facts, "height")).value_or(0));
    info.fps = std::max(number(*facts, "fps").value_or(0), 0.0);
    info.duration = std::max(number(*facts, "duration").value_or(0), 0.0);
    if (const QJsonValue codec = facts->value(QStringLiteral("codec")); codec.isString() && !codec.toString().isEmpty())
        info.codec = codec.toString();
    return info;
}

DocInfo readDocInfo(const QString& path)
{
    DocInfo info;
    const bool isPDF = pathExtension(path).toLower() == u"pdf";
    std::optional<QJsonObject> pdf = isPDF ? helperFacts("pdf", path) : std::nullopt;
    if (pdf) {
        if (const std::optional<qint64> pages = whole(number(*pdf, "pages")); pages && *pages >= 1)
            info.pages = pages;
        const std::optional<double> width = number(*pdf, "width");
        const std::optional<double> height = number(*pdf, "height");
        if (width && height && *width > 0 && *height > 0) {
            info.widthPoints = width;
            info.heightPoints = height;
        }
    } else if (const std::optional<OfficeInfo::Facts> office = OfficeInfo::read(path)) {
        if (office->pages && *office->pages > 0)
            info.pages = office->pages;
        if (office->size) {
            info.widthPoints = office->size->first;
            info.heightPoints = office->size->second;
        }
    }
    // The desktop's search index stands in for nothing here: what the file
    // did not tell stays absent.
    return info;
}

} // namespace tarnwick::MediaInfoReaders
