#pragma once

#include "platform/files/FileSystem.h"

#include <QString>

#include <cstddef>
#include <limits>
#include <new>
#include <optional>

// Failures that tests inject into the file-system calls of FileSystem.h and
// CopyFile.h. The tests run as root, where refusals, full disks and lying
// network volumes never happen by themselves.
//
// A fault object is in force for the whole process from its construction to
// its destruction, one at a time; the calls consult it on whichever thread
// they run, so its answers must be safe to give from any thread. Work that
// outlives a test (a listing on a pool) may be inside a call as the object
// goes: deleting it first takes it out of force, lets the calls it holds go
// (letGo) and waits for the calls under way, and only then destroys it. One
// that is not deleted (a local, a member) is taken out of force as its last
// part goes, so its own members must not be needed by a call still running.
// Without one the calls run untouched and pay one atomic load.
namespace tarnwick {

inline constexpr qint64 kNoTransferLimit = std::numeric_limits<qint64>::max();

class FileSystemFaults {
public:
    // The calls that ask before they act.
    enum class Call {
        read,    // opening a file or folder to copy it, each read of a file digested
                 // for duplicates, opening a file read whole (WholeFile.h), for
                 // its content (openRegularFile) or for its checksum; path: the
                 // source entry
        windowRead, // opening and each read of a file the diff or the hex dump
                 // reads in windows (ReadableFile.h), apart from the reads of
                 // the same file that previews and thumbnails make; path: the file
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
    // Out of force and drained of calls before any part of it is destroyed;
    // made with its own allocation, which its deletion frees.
    static void* operator new(std::size_t size);
    static void operator delete(FileSystemFaults* faults, std::destroying_delete_t);
    // Frees the allocation of one whose construction threw.
    static void operator delete(void* memory);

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
    // Called once it is out of force and about to go, before the calls
    // under way are waited for: a call it holds until told must go now.
    virtual void letGo();

    // Whether a fault object is in force.
    static bool installed();

    // What the fault object in force answers for a native path; no fault
    // (0, kNoTransferLimit, the status unchanged) without one.
    static int errorFor(Call call, const QByteArray& path);
    static void adjustFor(const QByteArray& path, EntryStatus& status);
    static qint64 transferLimitFor(const QByteArray& path);
    static std::optional<bool> foldsCaseFor(const QByteArray& path);
};

} // namespace tarnwick
