/*
 * Turns a path into its device and inode numbers with one stat call, any failure of which, not
 * just a missing entry, gives none.
 */
#include "platform/files/EntryIdentity.h"

#include <sys/stat.h>

namespace tarnwick {

std::optional<EntryIdentity> entryIdentity(const QByteArray& path)
{
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    return EntryIdentity{status.st_dev, status.st_ino};
}

std::optional<EntryIdentity> placeIdentity(const QByteArray& path)
{
    struct stat status;
    // A dangling link fails here, though lstat in entryIdentity still finds it.
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    return EntryIdentity{status.st_dev, status.st_ino};
}

std::optional<dev_t> volumeOf(const QByteArray& path)
{
    const std::optional<EntryIdentity> place = placeIdentity(path);
    return place ? std::optional(place->device) : std::nullopt;
}

} // namespace tarnwick
