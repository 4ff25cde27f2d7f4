/*
 * Picks the converter for one file by asking what kind the file is, in a fixed order: picture,
 * subtitle, model, video, sound, document. The first kind that fits decides alone: its lookup
 * turns the target word into that converter's format or gives none, and later kinds are not tried.
 * The lookups compare with lower-case text, so convertTarget() lower-cases the word before any of
 * them runs.
 */
#include "agent/formats/ConvertTarget.h"

#include "agent/formats/FormatTargets.h"
#include "core/recordings/MediaVideoCheck.h"
#include "media/audio/AudioExtensions.h"
#include "platform/files/FileResources.h"

#include <QHash>

namespace tarnwick::Agent {
namespace {

std::optional<ConvertTarget> imageTarget(const QString& target)
{
    for (const ImageFormat::Value format : ImageFormat::allCases) {
        if (ImageFormat(format).extensions().contains(target))
            return ImageFormat(format);
    }
    return std::nullopt;
}

std::optional<ConvertTarget> subtitleTarget(const QString& target)
{
    for (const SubtitleConvert::Format::Value format : SubtitleConvert::Format::allCases) {
        if (SubtitleConvert::Format(format).fileExtension() == target)
            return SubtitleConvert::Format(format);
    }
    return std::nullopt;
}

std::optional<ConvertTarget> videoTarget(const QString& target)
{
    using VideoFormat = MediaConvert::VideoFormat;
    // Several words may share a format: "m4a" and "aac" both give audioOnly, "aif" and "aiff" both
    // give aiff.
    static const QHash<QString, VideoFormat::Value> targets{
        {"srt", VideoFormat::subtitles}, {"mp4", VideoFormat::mp4H264}, {"mov", VideoFormat::movH264},
        {"m4v", VideoFormat::m4v},       {"gif", VideoFormat::gif},     {"m4a", VideoFormat::audioOnly},
        {"aac", VideoFormat::audioOnly}, {"wav", VideoFormat::wav},     {"aif", VideoFormat::aiff},
        {"aiff", VideoFormat::aiff},     {"mp3", VideoFormat::mp3},
    };
    const auto found = targets.constFind(target);
    if (found == targets.constEnd())
        return std::nullopt;
    return VideoFormat(*found);
}

// The target must be spelled as the format's raw value, so a caller swaps a differing name first,
// as "m4a" for "aac" below.
template <typename Format>
std::optional<ConvertTarget> byRawValue(const QString& target)
{
    if (const std::optional<Format> format = Format::fromRawValue(target))
        return *format;
    return std::nullopt;
}

} // namespace

std::optional<ConvertTarget> convertTarget(const QUrl& file, const QString& word,
                                           const PlaceholderTest& isPlaceholder)
{
    // The tables hold lower-case words; a plan may carry "JPG".
    const QString target = word.toLower();
    const QString ext = pathExtension(file.fileName()).toLower();
    // The table catches other spellings of the same format: "photo.jpeg" with target "jpg" gives
    // none, as "jpeg" maps to "jpg". An extension the table lacks maps to an empty string, which
    // cannot equal the target because an empty target is turned away first.
    if (target.isEmpty() || ext == target || formatWords().value(ext) == target)
        return std::nullopt;
    if (ImageFormat::fromURL(file))
        return imageTarget(target);
    if (SubtitleConvert::isSubtitle(file, isPlaceholder))
        return subtitleTarget(target);
    if (isModelFile(file))
        return byRawValue<ModelConvert::Format>(target);
    if (MediaConvert::isVideo(file, isPlaceholder))
        return videoTarget(target);
    if (MediaConvert::audioExtensions().contains(ext))
        return byRawValue<MediaConvert::AudioFormat>(target == u"m4a" ? QStringLiteral("aac") : target);
    if (DocumentConvert::kind(file, isPlaceholder)) {
        const std::optional<DocumentConvert::Format> format =
            DocumentConvert::Format::fromRawValue(target == u"jpg" ? QStringLiteral("jpeg") : target);
        // A known format name is not enough: the format must also be among those this very
        // document can be written to.
        if (format && DocumentConvert::targets(file, isPlaceholder).contains(*format))
            return *format;
    }
    return std::nullopt;
}

} // namespace tarnwick::Agent
