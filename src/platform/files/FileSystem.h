#pragma once

#include <QByteArray>
#include <QUrl>
#include <QByteArrayView>

#include <sys/types.h>

#include <functional>
#include <optional>

// The few file-system calls the file operations are built on, as thin and
// exact wrappers of the POSIX ones.
//
// Contract:
// - Paths are native (file-name encoded) byte strings, so names that are not
//   valid UTF-8 survive; take them from nativePath (NativePath.h).
// - A final symbolic link is never followed: a link is an entry of its own.
// - Failures come back as error numbers (errno values), 0 for success;
//   nothing throws and nothing keeps state, so every call may run on any
//   thread.
// - Each call consults the FileSystemFaults installed by a test, so refusals
//   that never happen to root can still be tried.
namespace tarnwick {

// What looking at one entry tells (statx without following a final link).
struct EntryStatus {
    enum class Type { file, folder, link, other };

    Type type = Type::other;
    mode_t permissions = 0;    // the mode's permission bits (mask 07777)
    uid_t owner = 0;
    qint64 size = 0;           // the length of the data (of the link text for a link)
    qint64 allocatedSize = 0;  // the disk blocks the entry takes, in bytes
    bool immutable = false;    // locked: it cannot be changed, renamed or deleted
    // The last change of its content in nanoseconds since 1970 (UTC), as
    // exact as the volume keeps it; none where the volume keeps no such time.
    std::optional<qint64> modified;
    dev_t device = 0;          // the volume it is on

    bool isFolder() const { return type == Type::folder; }
};

// The entry at `path`, or none when nothing can be read there (missing,
// unreachable, or a dangling path).
std::optional<EntryStatus> entryStatus(const QByteArray& path);

// What a path leads to, following every link on the way, the final one
// included; none when it leads nowhere (missing, unreachable, dangling).
std::optional<EntryStatus> targetStatus(const QByteArray& path);

// One look at an entry, as a preview of thousands of items needs it: the
// entry itself and what it leads to.
struct EntryLook {
    std::optional<EntryStatus> entry;  // as entryStatus reads it: a dangling link is there
    std::optional<EntryStatus> target; // as targetStatus reads it: the entry itself unless it is a link
};

// Reads the entry at `path`, and what it leads to only when it is a link.
EntryLook lookAt(const QByteArray& path);
// The same look at the entry `name` of the open folder `folder`, whose
// whole path is `path` (for the faults): one name to find, not the path's
// every folder, for a caller looking at thousands of entries of a folder.
EntryLook lookAt(int folder, const char* name, const QByteArray& path);

// The entry `name` of the open folder `folder`, whose whole path is `path`
// (for the faults); as entryStatus answers for `path`, however long it is.
std::optional<EntryStatus> entryStatusAt(int folder, const char* name, const QByteArray& path);

// Whether the path leads to a regular file, following links.
bool isRegularFile(const QByteArray& path);

// The absolute path with every link, "." and ".." resolved; empty when the
// path leads nowhere.
QByteArray canonicalPath(const QByteArray& path);

// Whether anything, a dangling link included, is at the local file URL.
bool entryExists(const QUrl& url);

// Renames `from` to `to`. Exclusive: fails with EEXIST when anything is at
// `to` (EINVAL, ENOSYS or ENOTSUP where the file system cannot promise that).
// Not exclusive: a plain rename, which replaces a file or an empty folder.
int renameItem(const QByteArray& from, const QByteArray& to, bool exclusive);

// Renames `from` to `to` without ever replacing what is there: EEXIST when
// anything, a dangling link included, holds `to`. Where the volume cannot
// promise that in the rename itself (some network and FUSE volumes answer
// EINVAL), the name is looked at first and a plain rename follows, which
// can only replace an entry made in between.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to);
// The same for the entry `from` of the open folder `folder` to its name
// `to`, whose whole paths are `fromPath` and `toPath` (for the faults).
int renameWithoutReplacingAt(int folder, const char* from, const char* to, const QByteArray& fromPath,
                             const QByteArray& toPath);

// Deletes the entry at `path` and, for a folder, everything below it,
// children first, by descriptor (TreeRemoval.h). Stops at the first entry
// that cannot be deleted and answers its error number; what was deleted
// before stays deleted.
int removeTree(const QByteArray& path);

// Makes the folder `path` (with `permissions` as the umask leaves them);
// EEXIST when anything is there already.
int makeFolder(const QByteArray& path, mode_t permissions = 0777);

// Makes the folder `path` and every missing folder above it; 0 when it is a
// folder already (a link to one counts).
int makeFolders(const QByteArray& path);

// Makes the folder `path` for this user alone (0700) when missing, and any
// missing folder above it; true when `path` then is a real folder (a link is
// not one) owned by this user that no one else may enter, so nothing put
// there can be planted or read by another.
bool makePrivateFolder(const QByteArray& path);

// Creates an empty file at `path`, exclusively: EEXIST when anything, a
// dangling link included, is there.
int createFile(const QByteArray& path, mode_t permissions = 0666);

// Makes a new folder of the user's alone from `pathTemplate`, whose last six
// characters are "XXXXXX" (mkdtemp); its path, or empty with errno set.
QByteArray makeTemporaryFolder(const QByteArray& pathTemplate);

// Sets the permission bits (mask 07777) of the entry at `path`.
int setPermissions(const QByteArray& path, mode_t permissions);

// True when the volume holding `path` is formatted FAT (msdos) or exFAT.
bool isFatVolume(const QByteArray& path);

// One entry met by walkTree; valid during the visit only.
struct TreeEntry {
    const QByteArray& path;   // the root, "/" and `relative`
    QByteArrayView relative;  // the path below the root
    bool isFolder;            // a link to a folder is not one
    bool isRegularFile;       // nor is a link to a file one
};

// What a tree visitor wants next.
enum class TreeStep { goOn, skipFolder, stop };

// Visits every entry below the folder `root`, depth first, each folder
// before it is opened and entered (so the visitor may make it readable, or
// leave it out with `skipFolder`), with a bounded number of folders open
// (walkFolders, FolderWalk.h). Links are not followed; folders that cannot
// be read are passed over. False when `root` itself cannot be read as a
// folder.
bool walkTree(const QByteArray& root, const std::function<TreeStep(const TreeEntry&)>& visit);
// The same walk for visitors that only answer whether to go on.
bool walkTree(const QByteArray& root, const std::function<bool(const TreeEntry&)>& visit);

} // namespace tarnwick
