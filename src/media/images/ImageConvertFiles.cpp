/*
 * Picks the convertible files out of a selection, names each output file and tests the destination
 * folder, keeping no state between calls.
 */
#include "media/images/ImageConvertFiles.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "media/images/PictureFiles.h"
#include "platform/files/AccessTest.h"
#include "platform/files/NativePath.h"

#include <sys/stat.h>
#include <unistd.h>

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
    // Nothing reserves the name: photo.png and photo.tiff get the same URL until the first output
    // is on disk.
    return FileOps::duplicateURL(childURL(folder, nameWithoutExtension(url) + u'.' + format.extensions().first()));
}

bool isWritableFolder(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    struct stat status {};
    // The permission is asked only once stat has found a folder.
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && accessError(path, W_OK) == 0;
}

} // namespace tarnwick::ImageConvert
