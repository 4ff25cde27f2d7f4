#include "media/images/ImageConvertFiles.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "media/images/PictureFiles.h"

namespace tarnwick::ImageConvert {

QList<QUrl> images(const QList<QUrl>& urls)
{
    QList<QUrl> pictures;
    for (const QUrl& url : urls) {
        if (isPicture(url))
            pictures.append(url);
    }
    return pictures;
}

QUrl outputURL(const QUrl& url, ImageFormat format, const QUrl& folder)
{
    return FileOps::duplicateURL(childURL(folder, nameWithoutExtension(url) + u'.' + format.extensions().first()));
}

} // namespace tarnwick::ImageConvert
