#pragma once

#include <QByteArray>

#include <functional>

// Small files read and written whole at native paths (NativePath.h), for
// the lists and records the desktop keeps inside the user's folders, whose
// paths may hold names that are not UTF-8.
//
// Contract:
// - Failures come back as error numbers (errno values); nothing throws and
//   nothing keeps state, so every call may run on any thread.
// - A final symbolic link is followed, as every program that shares these
//   files follows it.
namespace tarnwick {

struct WholeFile {
    QByteArray content;
    int error = 0;  // 0 when the whole file was read; ENOENT when there is none
};

// Reads the file at `path` whole when it is a regular file of at most
// `limit` bytes: a folder is EISDIR, a named pipe, a device or a socket
// EINVAL, all without waiting and without a byte read, and a longer file
// EFBIG once `limit` bytes have passed (the kernel's own files tell no size
// beforehand). The content is empty on any failure.
WholeFile readWholeFile(const QByteArray& path, qint64 limit);

// What a replacement kept of the replaced file's owner and group. Only
// root may give a file another owner; anybody else may give it only a
// group they belong to, and then the new file is theirs, in their group.
struct Ownership {
    bool ownerKept = true;
    bool groupKept = true;

    bool operator==(const Ownership&) const = default;
};

// Replaces the file at `path` by one holding `content`, atomically: a new
// file beside it is written, flushed and renamed over it, so a reader sees
// the old content or the new, never a part, and a failure anywhere leaves
// the old file as it was and nothing beside it. A new file gets what the
// umask leaves of 0666, as any new file does; a replaced one keeps its
// owner and group where the user may give them (what was kept goes to
// `ownership` when given), its permission bits and its user extended
// attributes (tags, comments). Consults the FileSystemFaults in force for
// the write (path: the file beside).
int replaceWholeFile(const QByteArray& path, const QByteArray& content, Ownership* ownership = nullptr);

// The same for content too large to hold whole: `fill` writes it into the
// new file's descriptor and answers 0, or an error number, which leaves the
// old file as it was.
int replaceFileWith(const QByteArray& path, const std::function<int(int fd)>& fill, Ownership* ownership = nullptr);

// The first half of a write that must wait for something else before the
// new file takes its name: a new hidden file (".tarnwick-" and a random
// word) in the folder of `path` holding `content`, flushed; its path goes
// to `written`. With `replacing` it gets the owner, group, permission bits
// and user attributes of the file at `path`, as replaceWholeFile gives
// them. The caller publishes it by a rename, and removes it when it cannot.
// On any failure nothing is left. Consults the FileSystemFaults in force
// for the write (path: the hidden file).
int writeHiddenFile(const QByteArray& path, const QByteArray& content, bool replacing, QByteArray& written);

// Makes a new file at `path` holding `content`, never replacing anything:
// the content is written to a new file beside it, flushed, and only then
// linked to the name, if the name is still free (EEXIST when any entry,
// a dangling link too, holds it by then). On any failure the file beside is
// removed and nothing is left at `path`. Consults the FileSystemFaults in
// force for the write (path: the file beside) and the final rename.
int createWholeFile(const QByteArray& path, const QByteArray& content);

// The same for content too large to hold whole: `fill` writes it into the
// new file's descriptor and answers 0, or an error number, which leaves
// nothing at `path`.
int createFileWith(const QByteArray& path, const std::function<int(int fd)>& fill);

} // namespace tarnwick
