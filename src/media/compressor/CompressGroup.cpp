/*
 * Sorts files into the compression tool's groups by a chain of tests in which the first match
 * wins. Extension sets decide where they can, ImageFormat recognises the common pictures, and the
 * video test comes last. `compressibleFiles` keeps the files for which `group` gives an answer.
 */
#include "media/compressor/CompressGroup.h"

#include "core/recordings/MediaVideoCheck.h"
#include "media/images/ImageFormat.h"
#include "platform/files/FileResources.h"

#include <QSet>
#include <QString>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

std::optional<CompressSheet::Group> group(const QUrl& file, const PlaceholderTest& isPlaceholder)
{
    static const QSet<QString> office{u"pptx"_s, u"docx"_s, u"xlsx"_s};
    static const QSet<QString> furtherPictures{u"heic"_s, u"heif"_s};
    static const QSet<QString> refusedVideos{u"mkv"_s, u"webm"_s};
    static const QSet<ImageFormat> reducedPictures{ImageFormat::jpeg, ImageFormat::png, ImageFormat::tiff,
                                                   ImageFormat::webp, ImageFormat::bmp};

    // Lower case, since the sets hold lower-case names: "Scan.PDF" gives "pdf".
    const QString extension = pathExtension(file.fileName()).toLower();
    if (extension == u"pdf")
        return CompressSheet::Group::pdf;
    if (office.contains(extension))
        return CompressSheet::Group::office;
    const std::optional<ImageFormat> picture = ImageFormat::fromURL(file);
    // A picture format outside `reducedPictures` does not end the search; it falls through to the
    // video tests.
    if ((picture && reducedPictures.contains(*picture)) || furtherPictures.contains(extension))
        return CompressSheet::Group::images;
    // Must stay ahead of `isVideo`, which could otherwise accept these two.
    if (refusedVideos.contains(extension))
        return std::nullopt;
    if (MediaConvert::isVideo(file, isPlaceholder))
        return CompressSheet::Group::video;
    return std::nullopt;
}

QList<QUrl> compressibleFiles(const QList<QUrl>& files)
{
    QList<QUrl> kept;
    for (const QUrl& file : files) {
        if (group(file))
            kept.append(file);
    }
    return kept;
}

} // namespace tarnwick::Compressor
