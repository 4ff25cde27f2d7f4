#pragma once

#include "platform/files/FileSystem.h"

#include <QString>

#include <limits>
#include <optional>

// Failures that tests inject into the file-system calls of FileSystem.h and
// CopyFile.h. The tests run as root, where refusals, full disks and lying
// network volumes never happen by themselves.
//
// A fault object is in force for the whole process from its construction to
// its destruction, one at a time; the calls consult it on whichever thread
// they run, so its answers must be safe to give from any thread. Without one
// the calls run untouched and pay one atomic load.
namespace tarnwick {

inline constexpr qint64 kNoTransferLimit = std::numeric_limits<qint64>::max();

class FileSystemFaults {
public:
    // The calls that ask before they act.
    enum class Call {
        read,    // opening a file or folder to copy it, each read of a file digested
                 // for duplicates, opening a file read whole (WholeFile.h), for
                 // its content (openRegularFile) or for its checksum, opening
                 // and each read of a file diffed or dumped; path: the source entry
        create,  // creating an entry of a copy; path: the new entry
        write,   // each transfer of data into a copy; path: the file written
        rename,  // renaming an item; path: the item's present path
        remove,  // deleting one entry; path: the entry
        listAttributes, // listing an item's extended-attribute names; path: the item
        writeAttribute, // setting or removing one of an item's extended attributes; path: the item
        list,    // opening a folder to read its entries' names; path: the folder
        access,  // asking whether the user may read or write an item; path: the item
    };

    FileSystemFaults();
    virtual ~FileSystemFaults();
    FileSystemFaults(const FileSystemFaults&) = delete;
    FileSystemFaults& operator=(const FileSystemFaults&) = delete;

    // The error number the call fails with instead of acting; 0 lets it act.
    virtual int error(Call call, const QString& path);
    // The most bytes one transfer into `path` may move: fewer than asked is
    // a short write, which the copy must carry on from.
    virtual qint64 transferLimit(const QString& path);
    // Changes what entryStatus reports for `path` (a size the volume claims,
    // a lock the file system cannot hold).
    virtual void adjust(const QString& path, EntryStatus& status);
    // Whether the volume holding `path` folds letter case (a FAT or SMB
    // volume, which the tests cannot mount); none leaves the volume's answer.
    virtual std::optional<bool> foldsCase(const QString& path);

    // The fault object in force, or none.
    static FileSystemFaults* installed();

    // What the fault object in force answers for a native path; no fault
    // (0, kNoTransferLimit) without one.
    static int errorFor(Call call, const QByteArray& path);
    static qint64 transferLimitFor(const QByteArray& path);
    static std::optional<bool> foldsCaseFor(const QByteArray& path);
};

} // namespace tarnwick
