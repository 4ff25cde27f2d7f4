/*
 * Both questions read the mount table anew on each call, so a volume mounted since the last call
 * is seen; a non-local URL or a path no entry holds gives an empty string.
 */
#include "remote/sharing/ShareServiceVolumes.h"

#include "platform/files/NativePath.h"
#include "platform/mounts/MountTable.h"

namespace tarnwick::ShareService {
namespace {

std::optional<MountEntry> volumeOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    return mountHolding(nativePath(url), readMountTable());
}

} // namespace

QString fileSystemType(const QUrl& url)
{
    const auto volume = volumeOf(url);
    return volume ? QString::fromUtf8(volume->fileSystemType) : QString();
}

QString mountSource(const QUrl& url)
{
    const auto volume = volumeOf(url);
    return volume ? QString::fromUtf8(volume->source) : QString();
}

} // namespace tarnwick::ShareService
