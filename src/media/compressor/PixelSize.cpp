/*
 * Finds the size at which a picture or video is shown, choosing the reader for pictures by file
 * extension.
 */
#include "media/compressor/PixelSize.h"

#include "core/files/FolderPaths.h"
#include "media/images/ExifFacts.h"
#include "media/images/HeifImages.h"
#include "media/images/PictureHeaders.h"
#include "media/video/VideoFrames.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

std::optional<QSize> orientedPixelSize(const QUrl& picture)
{
    static const QSet<QString> heifExtensions{u"heic"_s, u"heif"_s, u"avif"_s};
    const QByteArray path = nativePath(picture);
    // These sizes come back upright, so they must skip the orientation step below, which would
    // turn them twice.
    if (heifExtensions.contains(pathExtension(lastPathComponent(picture)).toLower()))
        return HeifImages::uprightSize(path);
    const std::optional<QSize> stored = PictureHeaders::storedSize(path);
    if (!stored)
        return std::nullopt;
    const std::optional<int> orientation = ExifFacts::read(path).orientation;
    // A stored 4000 × 3000 with orientation 6 gives 3000 × 4000; with no orientation it stays as
    // stored.
    return orientation && *orientation >= 5 && *orientation <= 8 ? stored->transposed() : *stored;
}

std::optional<QSize> videoPixelSize(const QUrl& movie)
{
    return VideoFrames::displaySize(nativePath(movie));
}

} // namespace tarnwick::Compressor
