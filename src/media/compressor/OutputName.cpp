/*
 * Joins the source's stem, the suffix and the extension into a name and lets firstFreeURL number
 * it while it is taken.
 */
#include "media/compressor/OutputName.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

QUrl outputURL(const QUrl& source, const std::optional<QUrl>& folder, const QString& suffix)
{
    const QUrl into = folder ? *folder : fileURL(parentPath(source));
    const QString stem = nameWithoutExtension(source) + suffix;
    const QString extension = pathExtension(lastPathComponent(source));
    // The dot comes only with an extension: "README" gives "README (compressed)", then "README
    // (compressed) 2".
    const QString dotted = extension.isEmpty() ? QString() : u'.' + extension;
    return FileOps::firstFreeURL(childURL(into, stem + dotted), 2, [&](qint64 number) {
        return stem + u' ' + QString::number(number) + dotted;
    });
}

} // namespace tarnwick::Compressor
