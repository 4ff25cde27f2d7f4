#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Copies one item — a file, a symbolic link, a special file, or a folder with
// everything below it — to a path where nothing is yet, reporting every step
// to a status function that decides how the copy goes on.
//
// Contract:
// - Nothing existing is ever overwritten: every entry of the copy is created
//   exclusively, and a name already in use is reported as the error EEXIST
//   of that entry.
// - Links are copied as links and never followed, the top one included.
// - A folder copied to a place inside itself is refused with EINVAL when
//   the walk meets its own copy (by device and inode), so it never copies
//   what it is making.
// - Every entry keeps its permission bits, its owner where the process may
//   set it, its access and modification times to the nanosecond, and its
//   extended attributes of the user namespace (links have none). A folder
//   gets them after everything inside it is copied, so a read-only folder can
//   still be filled. Hard links become separate files; inode flags (the lock)
//   are not copied.
// - File data moves by cloning the blocks (when asked and the volume can),
//   else by copy_file_range, else by read and write, in chunks; the status
//   function hears after every chunk, so it may stop the copy between two.
// - The calling thread walks the tree, creates every folder before its
//   entries and copies links, special files and large files itself, one at
//   a time. The small files of a folder go to a few worker threads (see
//   CopyWorkers), each with its own descriptors, which copy them side by
//   side under their final names.
// - The status function is called on the calling thread only, one entry
//   after the other in the order of the walk: a small file's steps once its
//   worker is done with it, a folder's last steps once every entry in it is
//   done. A worker cannot wait for an answer, so it carries on as
//   "proceed" would; when the status function answers "quit" to a step it
//   hears later, the copy stops there, the workers begin no more files, and
//   copyItem returns only once every file begun is finished. A file that
//   fails holds back every file after it in the walk until the status
//   function has heard of the failure.
// - Paths are native byte strings (nativePath, NativePath.h). Nothing is
//   kept between calls.
namespace tarnwick {

enum class CopyStage {
    start,     // an entry is about to be copied
    progress,  // data of the file moved
    finish,    // an entry (or the data of a file) is done
    error,     // a step failed; `error` holds the error number
};

enum class CopyStep {
    file,           // a file, link or special file as a whole
    folder,         // a folder as a whole (start, creation, reading)
    folderCleanup,  // giving a finished folder its permissions, owner and times
    data,           // the data of a file
    xattr,          // one extended attribute
};

enum class CopyAnswer {
    proceed,  // go on; after an error, pass over the entry that failed
    skip,     // at the start of an entry: leave it out
    quit,     // stop the copy now
};

struct CopyStatus {
    CopyStage stage;
    CopyStep step;
    QByteArrayView source;       // the entry being copied
    QByteArrayView destination;  // where it goes
    int error = 0;               // the error number of an error stage
    qint64 bytes = 0;            // data stages: bytes of this file copied so far
};

using CopyStatusFunction = std::function<CopyAnswer(const CopyStatus&)>;

struct CopyResult {
    int error = 0;            // 0 when the whole item was copied; ECANCELED when
                              // the status function stopped it, else the error
                              // number of the step it stopped at
    bool createdTop = false;  // whether anything was created at the destination
                              // path (then it is this copy's own, finished or not)
};

// How the small files of a folder are shared out.
struct CopyWorkers {
    // Threads that copy small files side by side; 1 copies everything on
    // the calling thread.
    int count = 6;
    // Files below this size are small.
    qint64 smallFile = qint64(1) << 20;
};

CopyResult copyItem(const QByteArray& source, const QByteArray& destination, bool clone,
                    const CopyStatusFunction& status, const CopyWorkers& workers = {});

// One end of a copy: the entry `name` of the open folder `folder`, and the
// entry's whole path, which the status function hears and the faults are
// found by. A folder descriptor may be opened with O_PATH; AT_FDCWD takes
// `name` as a path.
struct CopyEnd {
    int folder;
    QByteArray name;
    QByteArray path;
};

// copyItem of an entry reached through its open folder to a name in
// another: one name for the kernel to find at each end instead of every
// folder of a long path, for callers that copy many entries of a few
// folders.
CopyResult copyItem(const CopyEnd& source, const CopyEnd& destination, bool clone,
                    const CopyStatusFunction& status, const CopyWorkers& workers = {});

} // namespace tarnwick
