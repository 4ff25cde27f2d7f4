#include "checks/preflight/PreflightKind.h"

#include "core/recordings/MediaVideoCheck.h"
#include "media/images/ImageFormat.h"
#include "platform/files/FileResources.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

const QSet<QString>& audioExtensions()
{
    static const QSet<QString> extensions{
        u"wav"_s, u"aif"_s, u"aiff"_s, u"aifc"_s, u"mp3"_s, u"m4a"_s, u"aac"_s, u"flac"_s,
        u"caf"_s, u"ogg"_s, u"oga"_s,  u"opus"_s, u"wma"_s, u"alac"_s, u"m4b"_s, u"ac3"_s,
        u"eac3"_s, u"ec3"_s, u"amr"_s, u"au"_s,  u"snd"_s, u"mp2"_s,  u"w64"_s,
    };
    return extensions;
}

std::optional<Kind> kind(const QUrl& file, const PlaceholderTest& isPlaceholder)
{
    if (ImageFormat::fromURL(file))
        return Kind::image;
    if (MediaConvert::isVideo(file, isPlaceholder))
        return Kind::video;
    if (audioExtensions().contains(pathExtension(file.fileName()).toLower()))
        return Kind::audio;
    return std::nullopt;
}

QList<QUrl> checkableFiles(const QList<QUrl>& files, const PlaceholderTest& isPlaceholder)
{
    QList<QUrl> checkable;
    for (const QUrl& file : files) {
        if (kind(file, isPlaceholder))
            checkable.append(file);
    }
    return checkable;
}

bool anyCheckable(const QList<QUrl>& files, const PlaceholderTest& isPlaceholder)
{
    return std::ranges::any_of(files, [&](const QUrl& file) { return kind(file, isPlaceholder).has_value(); });
}

} // namespace tarnwick::Preflight
