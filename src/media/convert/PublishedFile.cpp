/*
 * Moves a finished file to its final name and can take it back later. The file is opened before
 * the rename, so the descriptor stays tied to the same inode under whatever name it gets, and
 * discarding compares that inode with the entry then at the URL.
 */
#include "media/convert/PublishedFile.h"

#include "core/files/FreeNames.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick::MediaConvert {

namespace {

// A name taken between looking and renaming is looked for again this many
// times before the publishing gives up.
constexpr int kPublishAttempts = 5;

} // namespace

PublishedFile publishWithoutReplacing(const QByteArray& written, const QUrl& wanted,
                                      const std::function<QUrl(const QUrl&)>& nextFreeName)
{
    // With O_NOFOLLOW a symbolic link at `written` makes the open fail, and nothing is renamed.
    FileDescriptor file(::open(written.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.isOpen())
        throw Error(errorReason(errno));
    QUrl target = wanted;
    for (int attempt = 1;; ++attempt) {
        const int failure = renameWithoutReplacing(written, nativePath(target));
        if (failure == 0)
            return {target, std::move(file)};
        // Only a taken name is worth another try; the fifth EEXIST is thrown like any other
        // failure.
        if (failure != EEXIST || attempt == kPublishAttempts)
            throw Error(errorReason(failure));
        // Each search starts from `wanted` again, so copy marks do not pile up as "clip (copy)
        // (copy).mp4".
        target = nextFreeName ? nextFreeName(wanted) : FileOps::duplicateURL(wanted);
    }
}

void discardPublished(PublishedFile published)
{
    if (!published.file.isOpen())
        return;
    const QByteArray path = nativePath(published.url);
    struct stat entry {};
    struct stat made {};
    // Inode numbers are unique only within one file system, so the device must match too. As lstat
    // does not follow links, a symbolic link now at this path does not match, even if it leads to
    // the file.
    if (::lstat(path.constData(), &entry) == 0 && ::fstat(published.file.get(), &made) == 0
        && entry.st_dev == made.st_dev && entry.st_ino == made.st_ino)
        (void)::unlink(path.constData());
}

} // namespace tarnwick::MediaConvert
