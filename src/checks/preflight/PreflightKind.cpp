/*
 * Sorts files into image, video or audio by asking the media tests in a fixed order, where the
 * first match wins. Both list functions rest on kind(), so they agree with it on what can be
 * checked.
 */
#include "checks/preflight/PreflightKind.h"

#include "core/recordings/MediaVideoCheck.h"
#include "media/audio/AudioExtensions.h"
#include "media/images/ImageFormat.h"
#include "platform/files/FileResources.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

std::optional<Kind> kind(const QUrl& file, const PlaceholderTest& isPlaceholder)
{
    if (ImageFormat::fromURL(file))
        return Kind::image;
    // Comes after the image test, so a file already known as an image never reaches this test,
    // which may read the file.
    if (MediaConvert::isVideo(file, isPlaceholder))
        return Kind::video;
    // Lower-cased first, so "WAV" and "wav" are looked up alike.
    if (MediaConvert::audioExtensions().contains(pathExtension(file.fileName()).toLower()))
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
