/*
 * Turns picture, video and document records into a column's text and tool tip, and answers which
 * items a field applies to and how its column is aligned. For pictures and videos the tool tip is
 * assembled before the field is looked at, so the columns of a row share it; documents build
 * theirs per field.
 */
#include "ui/fileviews/MediaMetaText.h"

#include "platform/text/Localization.h"

#include <QStringList>

namespace tarnwick {
namespace {

const QString kDash = QStringLiteral("—");
const QString kJoin = QStringLiteral(" · ");

} // namespace

MediaMetaText MediaMetaText::image(const ImageInfo& info, ImageField field)
{
    QStringList details{localized(QStringLiteral("%1 px")).arg(info.dimensionsText())};
    // 4000 × 3000 gives 12,000,000 / 1,000,000, shown as "12.0"; 300 × 300 gives 0.09 and is left
    // out. Converting before multiplying keeps large pictures from overflowing an integer.
    if (const double megapixels = double(info.pixelWidth) * double(info.pixelHeight) / 1'000'000; megapixels >= 0.1)
        details.append(localized(QStringLiteral("%1 MP")).arg(QString::number(megapixels, 'f', 1)));
    if (info.dpi)
        details.append(localized(QStringLiteral("%1 dpi")).arg(*info.dpi));
    details.append(info.colorModel);
    if (info.profile)
        details.append(*info.profile);
    const QString toolTip = details.join(kJoin);
    switch (field) {
    case ImageField::dimensions: return {info.dimensionsText(), toolTip};
    case ImageField::dpi: return {info.dpi ? QString::number(*info.dpi) : kDash, toolTip};
    case ImageField::color: return {info.colorText(), toolTip};
    }
    // Reached for a field value that no case above names.
    return {kDash, {}};
}

MediaMetaText MediaMetaText::video(const VideoInfo& info, VideoField field)
{
    const QString dimensions = VideoInfo::dimensionsText(info.width, info.height);
    // Duration, dimensions and frame rate are listed unconditionally, in this order; only the
    // codec can be missing.
    QStringList details{VideoInfo::durationText(info.duration), localized(QStringLiteral("%1 px")).arg(dimensions),
                        VideoInfo::fpsText(info.fps)};
    if (info.codec)
        details.append(*info.codec);
    const QString toolTip = details.join(kJoin);
    switch (field) {
    case VideoField::duration: return {VideoInfo::durationText(info.duration), toolTip};
    case VideoField::dimensions: return {dimensions, toolTip};
    case VideoField::fps: return {VideoInfo::fpsText(info.fps), toolTip};
    }
    return {kDash, {}};
}

MediaMetaText MediaMetaText::doc(const DocInfo& info, DocField field)
{
    switch (field) {
    case DocField::format: return {info.sizeText(), info.sizeDetail()};
    // The documents' colour is not measured yet.
    case DocField::color: return {kDash, {}};
    case DocField::pages:
        // Without a count there is a dash and no tool tip; a count of 3 gives "3" in the cell and
        // "3 pages" as the tip.
        if (!info.pages)
            return {kDash, {}};
        return {QString::number(*info.pages), localized(QStringLiteral("%1 pages")).arg(*info.pages)};
    }
    return {kDash, {}};
}

bool MediaMetaText::applies(const FileItem& item, const MediaField& field)
{
    if (std::holds_alternative<ImageField>(field))
        return item.isImage;
    if (std::holds_alternative<VideoField>(field))
        return item.isVideo;
    // A plain folder is refused even when marked as a document; a package, which is a directory on
    // disk, is let through.
    return item.isDocument && (!item.isDirectory || item.isPackage);
}

bool MediaMetaText::trailing(const MediaField& field)
{
    if (const auto* image = std::get_if<ImageField>(&field))
        return *image == ImageField::dpi;
    if (const auto* video = std::get_if<VideoField>(&field))
        return *video == VideoField::duration || *video == VideoField::fps;
    // The two tests above have ruled out the other kinds, so this std::get cannot throw.
    return std::get<DocField>(field) == DocField::pages;
}

} // namespace tarnwick
