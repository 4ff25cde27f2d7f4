/*
 * Turns what the image probe, the decoding helper and the office reader give into the records the
 * lists show. Pictures come straight from ImageProbe; videos and PDFs go through helperFacts,
 * which runs the helper and parses its JSON. The values then pass through number and whole, which
 * drop what has the wrong type or does not fit.
 */
#include "media/info/MediaInfoReaders.h"

#include "media/info/ImageProbe.h"
#include "media/info/OfficeInfo.h"
#include "platform/files/FileResources.h"
#include "platform/thumbnails/DecodingHelper.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tarnwick::MediaInfoReaders {
namespace {

// Only a finite JSON number counts: a missing key or a text such as "25" gives none.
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
    // Malformed output parses to a null document, which is no object and so ends as none too.
    const QJsonDocument document = QJsonDocument::fromJson(*output);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// A whole count that fits, rounded; none for anything else.
std::optional<qint64> whole(std::optional<double> value)
{
    // Written as a negated comparison so that NaN fails it as well. Below 9e15 a double still
    // holds each whole number exactly, and the cast to qint64 cannot overflow.
    if (!value || !(std::abs(*value) < 9e15))
        return std::nullopt;
    return qint64(std::round(*value));
}

} // namespace

std::optional<ImageInfo> readImageInfo(const QString& path)
{
    const std::optional<ImageProbe> probe = ImageProbe::read(path);
    return probe ? std::optional(probe->picture) : std::nullopt;
}

std::optional<VideoInfo> readVideoInfo(const QString& path)
{
    const std::optional<QJsonObject> facts = helperFacts("video", path);
    if (!facts)
        return std::nullopt;
    VideoInfo info;
    // A missing size becomes 0 and a negative one loses its sign: -1920 gives 1920.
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
    // A PDF the helper cannot read falls through to OfficeInfo::read, which refuses the extension,
    // so the record stays empty.
    std::optional<QJsonObject> pdf = isPDF ? helperFacts("pdf", path) : std::nullopt;
    if (pdf) {
        // The test follows the rounding: 0.6 counts as one page, 0.4 as none.
        if (const std::optional<qint64> pages = whole(number(*pdf, "pages")); pages && *pages >= 1)
            info.pages = pages;
        const std::optional<double> width = number(*pdf, "width");
        const std::optional<double> height = number(*pdf, "height");
        // Width and height are set together or not at all.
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
