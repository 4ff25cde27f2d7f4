/*
 * Finds a file's main colours by the cheaper route first: those held in the index, then a small
 * picture made from the file. The cloud check stands between the two, so a file whose content is
 * not on this disk can still be answered from the index but is not opened for its picture.
 */
#include "agent/services/FileColours.h"

#include "core/files/FolderPaths.h"
#include "media/images/ImageConvert.h"
#include "media/video/VideoFrames.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "search/visual/VisualAnalysis.h"

#include <cmath>

namespace tarnwick::Agent {

namespace {

constexpr int kThumbnailSide = 256;
constexpr int kColours = 5;

std::optional<QImage> thumbnail(const QUrl& file)
{
    if (VisualAnalysis::videoExtensions().contains(pathExtension(lastPathComponent(file)).toLower())) {
        QImage frame = VideoFrames::middleFrame(nativePath(file), kThumbnailSide);
        return frame.isNull() ? std::nullopt : std::optional(std::move(frame));
    }
    try {
        return ImageConvert::loadImage(file, kThumbnailSide).image;
    } catch (const Error&) {
        // An EPS file's own reader reports through its own error type.
        return std::nullopt;
    }
}

} // namespace

std::optional<QList<VisualAsset::Swatch>> fileSwatches(const QUrl& file,
                                                       const CloudSync::CloudPlaceholders& placeholders,
                                                       VisualIndex* index)
{
    if (index) {
        const std::optional<EntryStatus> status = targetStatus(nativePath(file));
        if (status && status->modified) {
            // The status counts nanoseconds, the index seconds. A status of
            // 1,700,000,000,500,000,000 becomes 1,700,000,000.5 and still matches a stored
            // 1,700,000,000, as the difference of 0.5 is below 1.
            const double mtime = double(*status->modified) / 1e9;
            const std::optional<VisualIndex::StoredColors> stored = index->colors(file);
            if (stored && std::abs(stored->mtime - mtime) < 1.0 && !stored->colors.isEmpty())
                return stored->colors;
        }
    }
    // Must come before the thumbnail, since decoding would need the file's content.
    if (placeholders.isDataless(file))
        return std::nullopt;
    const std::optional<QImage> picture = thumbnail(file);
    if (!picture)
        return std::nullopt;
    return VisualAnalysis::swatches(*picture, kColours);
}

} // namespace tarnwick::Agent
