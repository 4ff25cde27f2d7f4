#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QHash>

#include <sys/types.h>

#include <memory>

// The folders a synchronisation run reads from and writes into, held open
// while it runs so that each copy names one entry of a folder instead of a
// whole path. A folder is reached from the root of its side one folder at a
// time, never through a link (openat with O_NOFOLLOW and O_DIRECTORY, the
// missing ones made with mkdirat); only the root is opened by its path,
// links and all. A writer asks inPlace before each use, so a folder that
// became a link, or was moved, since it was opened is not written in.
//
// Contract:
// - Paths are native byte strings, standardized (no "." or "..", no
//   trailing "/"); the folder lies below the root or is the root.
// - A HeldFolder never changes and may be used on any thread; HeldFolders
//   is used by one thread and holds a bounded number (the folders a caller
//   still holds stay open until it lets them go).
namespace tarnwick::FolderCompare {

class HeldFolder {
public:
    // Opened with O_PATH: for the calls that take a folder descriptor.
    int descriptor() const { return folder_.get(); }
    const QByteArray& path() const { return path_; }

    // Whether every folder between the root and this one (the root not
    // included) is still, by device and inode, the folder that was opened
    // there, and no link: one look at each by descriptor.
    bool inPlace() const;

private:
    friend class HeldFolders;

    FileDescriptor folder_;
    QByteArray path_;
    QByteArray name_; // in the folder above it
    std::shared_ptr<const HeldFolder> above_; // none for a root
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

class HeldFolders {
public:
    struct Reached {
        std::shared_ptr<const HeldFolder> folder; // none when `error` is set
        // ELOOP when a folder on the way is a link; otherwise the error
        // number of opening or making one.
        int error = 0;
        QByteArrayList made; // the paths of the folders made, topmost first
    };

    // The folder at `path` below (or at) `root`. A folder held already is
    // answered as it is; on the way to another, a held folder is only gone
    // through while it is in place, else everything is opened again from
    // the root. With `make`, missing folders are made (0777 as the umask
    // leaves it).
    Reached reach(QByteArrayView root, QByteArrayView path, bool make);

    // Lets go of every folder held: the next reach opens from the root.
    void forget()
    {
        held_.clear();
        last_.reset();
    }

private:
    std::shared_ptr<const HeldFolder> open(const std::shared_ptr<const HeldFolder>& above, const QByteArray& path,
                                           int& error);

    QHash<QByteArray, std::shared_ptr<const HeldFolder>> held_;
    std::shared_ptr<const HeldFolder> last_; // the one reached last
};

} // namespace tarnwick::FolderCompare
