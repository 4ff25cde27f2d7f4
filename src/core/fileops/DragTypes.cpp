/*
 * Writes and reads the private drag markers, and works out where a dragged item really lies: its
 * archive file, its resolved path, its volume. The functions share no state. Symbolic links are
 * followed when checking for a drop into itself, but not when finding a volume.
 */
#include "core/fileops/DragTypes.h"

#include "core/files/ResolvedPath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QMimeData>

#include <sys/stat.h>

namespace tarnwick {

namespace DragTypes {

void markInternal(QMimeData& data)
{
    data.setData(drag, QByteArray());
}

bool isInternal(const QMimeData& data)
{
    return data.hasFormat(drag);
}

void setEntry(QMimeData& data, QLatin1StringView type, const QUrl& entry)
{
    data.setData(type, entry.toString(QUrl::FullyEncoded).toUtf8());
}

std::optional<QUrl> entry(const QMimeData& data, QLatin1StringView type)
{
    if (!data.hasFormat(type))
        return std::nullopt;
    const QUrl url(QString::fromUtf8(data.data(type)), QUrl::StrictMode);
    // QUrl counts relative text as valid, so that needs its own test; an empty payload is refused
    // as well.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

} // namespace DragTypes

QUrl realLocation(const QUrl& url, const ArchiveSplitter& split)
{
    const auto isExistingFile = [](const QUrl& candidate) {
        return isRegularFile(nativePath(candidate));
    };
    if (const auto parts = split(url, isExistingFile))
        return parts->first;
    return url;
}

bool canDrop(const QList<QUrl>& dragged, const QUrl& target)
{
    const QString targetPath = resolvedPath(target);
    for (const QUrl& item : dragged) {
        const QString itemPath = resolvedPath(item);
        if (itemPath == targetPath)
            return false;
        // The added slash keeps /a/b from matching its sibling /a/bc; the root already ends in
        // one.
        const QString prefix = itemPath == u'/' ? itemPath : itemPath + u'/';
        if (targetPath.startsWith(prefix))
            return false;
    }
    return true;
}

std::optional<VolumeIdentifier> volumeIdentifier(const QUrl& url)
{
    struct stat status {};
    // lstat reads the link itself, so a dangling link still has a volume.
    if (::lstat(nativePath(url).constData(), &status) != 0)
        return std::nullopt;
    return VolumeIdentifier{quint64(status.st_dev)};
}

} // namespace tarnwick
