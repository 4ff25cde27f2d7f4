#pragma once

#include "platform/files/FileSystem.h"

#include <QByteArray>
#include <QByteArrayView>

#include <sys/stat.h>

#include <functional>
#include <optional>

// The one depth-first walk of a folder tree by descriptor (openat with
// O_NOFOLLOW, fstatat), holding a bounded number of folders open however
// deep the tree goes.
//
// Contract:
// - A folder's names are read whole when it is entered, and its entries are
//   visited in the order the file system lists them, each folder before it
//   is entered. A link is an entry of its own and is never followed.
// - At most `mostOpen` folders are held open at once (never fewer than
//   one). A folder closed to stay within that is opened again when the walk
//   returns to it, from the folder below it (its "..") or else by name from
//   the nearest folder still open, and only when it is the same folder
//   (device and inode) as before. A folder that cannot be opened for want
//   of descriptors is tried again once the walk has closed all it can.
// - Every folder the visitor lets the walk enter is left through `leave`
//   exactly once, after all below it, as an entry of the folder holding it
//   (whose descriptor it carries, so the caller may delete it there): with
//   0 once its entries are done or the walk stopped, or with the error
//   number that kept it from being read (refused, gone), or that kept the
//   walk from coming back to it (moved or gone meanwhile): then what was
//   left of it was not visited.
// - Runs on the caller's thread; the visitor may start walks of its own.
namespace tarnwick {

// One entry met by walkFolders; valid during the visit or leave only.
class WalkEntry {
public:
    // A zero byte follows it, so name().data() serves as a C string.
    QByteArrayView name() const { return name_; }
    // The folder that holds the entry, to act on it by name there (openat
    // with O_NOFOLLOW, unlinkat) while the visit or leave lasts. For a
    // folder left, -1 when the walk could not come back to the folder
    // holding it (which is left next, with the error) or, having stopped,
    // did not try.
    int folder() const { return folder_; }
    // The root, "/" and the names on the way to the entry.
    const QByteArray& path() const { return path_; }
    // 1 for the root's own entries.
    int depth() const { return depth_; }
    // A link to a folder is not one; neither is a link to a file a file.
    bool isFolder() const;
    bool isRegularFile() const;
    // The entry's own status (a link not followed), as entryStatus answers
    // for its path, asked on first use; none when it cannot be read (gone,
    // refused).
    const EntryStatus* status() const;
    // Looks at the entry now (fstatat, a link not followed), for a visitor
    // about to act on it: 0, or the error number. The walk then goes by what
    // this found, entering the entry only when it is a folder now.
    int lookNow(struct stat& found) const;

private:
    friend class FolderWalker;
    WalkEntry(int folder, QByteArrayView name, const QByteArray& path, int depth, unsigned char type)
        : folder_(folder), name_(name), path_(path), depth_(depth), type_(type)
    {
    }
    unsigned char type() const;

    int folder_;
    QByteArrayView name_;
    const QByteArray& path_;
    int depth_;
    mutable unsigned char type_; // DT_*
    mutable std::optional<EntryStatus> status_;
    mutable bool looked_ = false;
};

// The folders one walk holds open at most unless told otherwise.
inline constexpr int kMostOpenFolders = 32;

using WalkVisit = std::function<TreeStep(const WalkEntry&)>;
// The folder left, and 0 or the error that kept it unread.
using WalkLeave = std::function<void(const WalkEntry& folder, int error)>;

// Walks the tree below the folder `root` (a final link not followed). The
// error number that kept the root itself from being read, else 0. A fault
// object in force (FileSystemFaults, call `list`) may refuse reading a
// folder, the root included.
int walkFolders(const QByteArray& root, const WalkVisit& visit, const WalkLeave& leave = {},
                int mostOpen = kMostOpenFolders);

} // namespace tarnwick
