#include "media/convert/MediaOutput.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"

namespace tarnwick::MediaConvert {

QString fileExtension(AudioFormat format)
{
    if (format == AudioFormat::aac || format == AudioFormat::alac)
        return QStringLiteral("m4a");
    return format.rawValue();
}

QUrl outputURL(const QString& name, const QString& ext, const QUrl& folder)
{
    return FileOps::duplicateURL(childURL(folder, name + u'.' + ext));
}

} // namespace tarnwick::MediaConvert
