#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>

// The folder a transfer was accepted into, reached by descriptor only: the
// peer names the files, so a folder or link planted along a received path
// must never carry a write or a rename out of the chosen folder.
//
// Contract:
// - The chosen folder is opened once; every entry below it is reached from
//   that descriptor, one component at a time, never following a link
//   (openat with O_NOFOLLOW and O_DIRECTORY; missing folders made with
//   mkdirat). Relative paths are native bytes with "/" between components,
//   already checked as safe names.
// - Blocking; one owner at a time.
namespace tarnwick::DirectTransfer {

class ReceiveFolder {
public:
    // The entry's folder, open, and the entry's name in it.
    struct Place {
        FileDescriptor folder;
        QByteArray name;
    };
    struct Reached {
        Place place;
        // 0, or ENOENT when a folder on the way is missing (and `make` was
        // off), ELOOP or ENOTDIR when a component is a link or no folder,
        // another error number when a folder could not be opened or made.
        int error = 0;
    };

    // Opens `path` (native); `error` tells whether that worked.
    explicit ReceiveFolder(const QByteArray& path);

    const QByteArray& path() const { return path_; }
    int error() const { return error_; }
    int descriptor() const { return folder_.get(); }

    // The folder that holds the last component of `relative`, walked from
    // the chosen folder; with `make` the missing folders are made.
    Reached reach(const QByteArray& relative, bool make) const;

private:
    QByteArray path_;
    FileDescriptor folder_;
    int error_ = 0;
};

} // namespace tarnwick::DirectTransfer
