/*
 * Wraps the system's file calls and turns their outcome into error numbers, optionals or flags.
 * Status reads meet in `statusOf` and renames in `renameAt`; these two are where the fault seam is
 * asked, the first after a successful read, the second before the rename. The `...At` forms and
 * the forms with a folder take a descriptor and a name for the system, and a whole path for the
 * faults. The larger operations, such as `makeFolders` and `renameWithoutReplacingAt`, are built
 * from the small ones.
 */
#include "platform/files/FileSystem.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"
#include "platform/files/TreeRemoval.h"


#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tarnwick {

namespace {

// Older kernel headers lack the exFAT number.
constexpr long kExfatMagic = 0x2011BAB0;

using Visit = std::function<TreeStep(const TreeEntry&)>;

EntryStatus::Type typeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryStatus::Type::file;
    if (S_ISDIR(mode))
        return EntryStatus::Type::folder;
    if (S_ISLNK(mode))
        return EntryStatus::Type::link;
    // Sockets, pipes and devices end here.
    return EntryStatus::Type::other;
}

// `folder` and `name` find the entry, while `path` serves only the fault seam. `flags` decides
// about a final link: AT_SYMLINK_NOFOLLOW reads the link itself, 0 what it leads to.
std::optional<EntryStatus> statusOf(int folder, const char* name, const QByteArray& path, int flags)
{
    struct statx found;
    constexpr unsigned wanted =
        STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_BLOCKS | STATX_MTIME;
    if (::statx(folder, name, flags | AT_STATX_SYNC_AS_STAT, wanted, &found) != 0)
        return std::nullopt;
    EntryStatus status;
    status.type = typeOf(found.stx_mode);
    status.permissions = found.stx_mode & 07777;
    status.owner = found.stx_uid;
    status.size = qint64(found.stx_size);
    status.allocatedSize = qint64(found.stx_blocks) * 512;
    // The mask says whether the file system reports this attribute at all; where it does not, the
    // entry counts as not locked.
    status.immutable = (found.stx_attributes_mask & STATX_ATTR_IMMUTABLE)
        && (found.stx_attributes & STATX_ATTR_IMMUTABLE);
    // Seconds become nanoseconds in 64 bits: 2 s and 5 ns give 2,000,000,005. Without the mask bit
    // `modified` stays empty instead of claiming 1970.
    if (found.stx_mask & STATX_MTIME)
        status.modified = qint64(found.stx_mtime.tv_sec) * 1'000'000'000 + found.stx_mtime.tv_nsec;
    status.device = makedev(found.stx_dev_major, found.stx_dev_minor);
    // Comes last so that a fault object sees the complete status and its changes are not
    // overwritten. A failed `statx` has returned before this, so faults cannot make up an entry.
    FileSystemFaults::adjustFor(path, status);
    return status;
}

} // namespace

bool entryExists(const QUrl& url)
{
    return entryStatus(nativePath(url)).has_value();
}

std::optional<EntryStatus> entryStatus(const QByteArray& path)
{
    return statusOf(AT_FDCWD, path.constData(), path, AT_SYMLINK_NOFOLLOW);
}

std::optional<EntryStatus> targetStatus(const QByteArray& path)
{
    return statusOf(AT_FDCWD, path.constData(), path, 0);
}

EntryLook lookAt(const QByteArray& path)
{
    return lookAt(AT_FDCWD, path.constData(), path);
}

EntryLook lookAt(int folder, const char* name, const QByteArray& path)
{
    EntryLook look{statusOf(folder, name, path, AT_SYMLINK_NOFOLLOW), std::nullopt};
    // Only a link costs a second `statx`. A dangling one keeps its entry and has no target;
    // anything else is its own target.
    if (look.entry)
        look.target = look.entry->type == EntryStatus::Type::link ? statusOf(folder, name, path, 0) : look.entry;
    return look;
}

std::optional<EntryStatus> entryStatusAt(int folder, const char* name, const QByteArray& path)
{
    return statusOf(folder, name, path, AT_SYMLINK_NOFOLLOW);
}

bool isRegularFile(const QByteArray& path)
{
    const std::optional<EntryStatus> target = targetStatus(path);
    return target && target->type == EntryStatus::Type::file;
}

QByteArray canonicalPath(const QByteArray& path)
{
    // Given null, `realpath` allocates the result, which must be freed here. On failure it returns
    // null, which makes an empty array and which `free` accepts.
    char* resolved = ::realpath(path.constData(), nullptr);
    QByteArray canonical(resolved);
    std::free(resolved);
    return canonical;
}

namespace {

// renameItem of the entry `from` of the open folder `folder` to its name
// `to`; `fromPath` is the whole path of `from` (for the faults).
int renameAt(int folder, const char* from, const char* to, const QByteArray& fromPath, bool exclusive)
{
    // An injected error returns before the system is asked, so the entry keeps its name.
    if (const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::rename, fromPath))
        return injected;
    // RENAME_NOREPLACE makes the check for an existing target and the rename one step, which a
    // look beforehand could not.
    const int result = exclusive ? ::renameat2(folder, from, folder, to, RENAME_NOREPLACE)
                                 : ::renameat(folder, from, folder, to);
    return result == 0 ? 0 : errno;
}

} // namespace

int renameItem(const QByteArray& from, const QByteArray& to, bool exclusive)
{
    return renameAt(AT_FDCWD, from.constData(), to.constData(), from, exclusive);
}

int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    return renameWithoutReplacingAt(AT_FDCWD, from.constData(), to.constData(), from, to);
}

int renameWithoutReplacingAt(int folder, const char* from, const char* to, const QByteArray& fromPath,
                             const QByteArray& toPath)
{
    const int error = renameAt(folder, from, to, fromPath, true);
    // Only these three can mean that the exclusive rename is not supported. Success and every
    // other error, EEXIST included, are final.
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return error;
    if (entryStatusAt(folder, to, toPath))
        return EEXIST;
    // An EINVAL with another cause, such as moving a folder into itself, is simply met again here.
    // The fault seam is asked a second time as well.
    return renameAt(folder, from, to, fromPath, false);
}

int removeTree(const QByteArray& path)
{
    return removeTree(path, TreeRemoval{});
}

int makeFolder(const QByteArray& path, mode_t permissions)
{
    return ::mkdir(path.constData(), permissions) == 0 ? 0 : errno;
}

// Tries the deepest folder first and climbs only on ENOENT. With just "/a" there, "/a/b/c" fails,
// the call for "/a/b" makes that one, and the last call then makes "c".
int makeFolders(const QByteArray& path)
{
    const int error = makeFolder(path);
    if (error == EEXIST) {
        const std::optional<EntryStatus> there = targetStatus(path);
        // Whatever already holds the name must lead to a folder; a file or a dangling link gives
        // ENOTDIR, which also ends the climb.
        return there && there->isFolder() ? 0 : ENOTDIR;
    }
    if (error != ENOENT)
        return error;
    const qsizetype slash = path.lastIndexOf('/');
    // No parent is left to make for a bare relative name or an entry directly under the root, so
    // the recursion ends.
    if (slash <= 0)
        return error;
    if (const int above = makeFolders(path.first(slash)))
        return above;
    // Another maker may have been quicker; a folder is all that was asked.
    return makeFolders(path);
}

bool makePrivateFolder(const QByteArray& path)
{
    // The results of both makings are ignored because the status read afterwards decides. An
    // existing folder keeps its mode: with 0750, 0750 & 077 is 050, and the answer is false.
    if (const qsizetype slash = path.lastIndexOf('/'); slash > 0)
        makeFolders(path.first(slash));
    makeFolder(path, 0700);
    const std::optional<EntryStatus> status = entryStatus(path);
    return status && status->isFolder() && status->owner == ::getuid() && (status->permissions & 077) == 0;
}

int createFile(const QByteArray& path, mode_t permissions)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

QByteArray makeTemporaryFolder(const QByteArray& pathTemplate)
{
    // `mkdtemp` writes the chosen name over the six X's, so it works on a copy and the caller's
    // template stays as it was.
    QByteArray path = pathTemplate;
    return ::mkdtemp(path.data()) ? path : QByteArray();
}

int setPermissions(const QByteArray& path, mode_t permissions)
{
    // The mask drops the file type bits, so a full mode may be passed: 0100644 becomes 0644.
    return ::chmod(path.constData(), permissions & 07777) == 0 ? 0 : errno;
}

// Also false when the volume cannot be asked, so false does not prove another format.
bool isFatVolume(const QByteArray& path)
{
    struct statfs volume;
    if (::statfs(path.constData(), &volume) != 0)
        return false;
    return volume.f_type == MSDOS_SUPER_MAGIC || volume.f_type == kExfatMagic;
}

bool walkTree(const QByteArray& root, const Visit& visit)
{
    return walkFolders(root, [&](const WalkEntry& entry) {
        // The 1 skips the slash after the root: for "/a" and "/a/b/c" the cut at 3 leaves "b/c".
        // `root` must therefore come without a trailing slash.
        return visit(TreeEntry{entry.path(), QByteArrayView(entry.path()).sliced(root.size() + 1),
                               entry.isFolder(), entry.isRegularFile()});
    }) == 0;
}

bool walkTree(const QByteArray& root, const std::function<bool(const TreeEntry&)>& visit)
{
    // False becomes `stop`, so such a visitor cannot skip a single folder. Wrapping the lambda as
    // a `Visit` picks the overload above rather than this one again.
    return walkTree(root, Visit([&visit](const TreeEntry& entry) {
        return visit(entry) ? TreeStep::goOn : TreeStep::stop;
    }));
}

} // namespace tarnwick
