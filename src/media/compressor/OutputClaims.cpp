/*
 * Turns a source into the key of the name its lighter copy would take, and picks the first waiting
 * file whose key is still free.
 */
#include "media/compressor/OutputClaims.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"

namespace tarnwick::Compressor {

QString reduceOutputKey(const QUrl& source, const std::optional<QUrl>& destination)
{
    const QUrl folder = destination ? *destination : fileURL(parentPath(source));
    return pathKey(childURL(folder, nameWithoutExtension(source)));
}

std::optional<qsizetype> firstUnclaimed(const QList<QUrl>& waiting, const QSet<QString>& claimed,
                                        const std::optional<QUrl>& destination)
{
    // With nothing claimed the first file is taken without building its key, which spares asking
    // the volume.
    for (qsizetype index = 0; index < waiting.size(); ++index)
        if (claimed.isEmpty() || !claimed.contains(reduceOutputKey(waiting[index], destination)))
            return index;
    return std::nullopt;
}

} // namespace tarnwick::Compressor
