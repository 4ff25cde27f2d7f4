#include "media/images/ImageFormat.h"

#include "platform/files/FileResources.h"

namespace tarnwick {

QStringList ImageFormat::extensions() const
{
    switch (value_) {
    case jpeg: return {"jpg", "jpeg", "jpe"};
    case tiff: return {"tif", "tiff"};
    case heic: return {"heic", "heif"};
    case jp2: return {"jp2", "j2k", "jpf", "jpx"};
    default: return {rawValue()};
    }
}

std::optional<ImageFormat> ImageFormat::fromURL(const QUrl& url)
{
    const QString ext = pathExtension(url.fileName()).toLower();
    if (ext.isEmpty())
        return std::nullopt;
    for (const Value format : allCases) {
        if (ImageFormat(format).extensions().contains(ext))
            return ImageFormat(format);
    }
    return std::nullopt;
}

} // namespace tarnwick
