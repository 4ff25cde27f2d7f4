/*
 * Works out where an upscaled picture will be written. The format is first guessed from the
 * picture's name, then replaced by the upscaler's own choice if the pixel size can be read. Name,
 * factor and extension form the wanted file name, and the disk decides whether it is free.
 */
#include "agent/preview/UpscaleOutput.h"

#include "agent/preview/PicturePixelSize.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "media/images/ImageConvertFiles.h"
#include "media/upscaler/UpscalerOutput.h"
#include "platform/files/NativePath.h"
#include "platform/files/PlaceholderTest.h"

namespace tarnwick::Agent {
namespace {

// Without the enlarged size the upscaler's rule cannot be followed; the
// formats it keeps whatever the size stay, and WebP, kept below its limit,
// is taken to stay too.
ImageFormat formatOf(const QUrl& picture)
{
    const std::optional<ImageFormat> own = ImageFormat::fromURL(picture);
    if (!own)
        return ImageFormat::png;
    switch (*own) {
    case ImageFormat::jpeg:
    case ImageFormat::png:
    case ImageFormat::tiff:
    case ImageFormat::webp:
        return *own;
    default:
        return ImageFormat::png;
    }
}

} // namespace

std::optional<QUrl> upscaleOutput(const QUrl& picture, int factor, const Context& context, const Preview& preview)
{
    ImageFormat format = formatOf(picture);
    if (!isPlaceholder(context.dataless, picture)) {
        // The sides are widened to 64 bits before multiplying, so a large picture cannot overflow
        // int.
        if (const std::optional<QSize> size = imagePixelSize(picture))
            format = Upscaler::outputFormat(picture, qint64(size->width()) * factor, qint64(size->height()) * factor);
    }
    const QUrl folder = preview.destination.value_or(fileURL(parentPath(picture)));
    // The three-argument arg fills the places in one pass, so a "%2" inside the picture's own name
    // stays as it is.
    const QString name = QStringLiteral("%1@%2x.%3").arg(nameWithoutExtension(picture), QString::number(factor),
                                                         format.extensions().first());
    try {
        return ImageConvert::outputURL(childURL(folder, name), format, folder);
    } catch (const FileOps::NoFreeName&) {
        return std::nullopt;
    }
}

} // namespace tarnwick::Agent
