/*
 * Works out the extension and a free path for a file about to be written, and deletes intermediate
 * files.
 */
#include "media/convert/MediaOutput.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/NativePath.h"

#include <unistd.h>

namespace tarnwick::MediaConvert {

QString fileExtension(AudioFormat format)
{
    if (format == AudioFormat::aac || format == AudioFormat::alac)
        return QStringLiteral("m4a");
    return format.rawValue();
}

QUrl outputURL(const QString& name, const QString& ext, const QUrl& folder)
{
    // The name is free only at this moment, as nothing is created to hold it.
    return FileOps::duplicateURL(childURL(folder, name + u'.' + ext));
}

void removeTemporary(const std::optional<QUrl>& file)
{
    if (file)
        (void)::unlink(nativePath(*file).constData());
}

} // namespace tarnwick::MediaConvert
