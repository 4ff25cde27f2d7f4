#include "remote/lucidlink/LucidLink.h"

#include "platform/files/NativePath.h"

namespace tarnwick::LucidLink {

std::optional<QUrl> mountPoint(const QUrl& file, const QList<MountEntry>& table)
{
    if (!file.isLocalFile())
        return std::nullopt;
    const std::optional<MountEntry> volume = mountHolding(nativePath(file), table);
    // The client mounts through FUSE, which names the type either way.
    if (!volume || (volume->fileSystemType != "lucidfs" && volume->fileSystemType != "fuse.lucidfs"))
        return std::nullopt;
    return fileURL(volume->mountPoint);
}

} // namespace tarnwick::LucidLink
