#pragma once

#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/CopyFile.h"
#include "platform/files/FileSystem.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The verified copy engine: copies and moves single items without ever
// replacing anything, proves every copy before reporting success, and offers
// the small file services the operations around it share.
//
// Every function blocks its caller until it ends, keeps no state, and may run
// on any thread; copies, moves and sizes belong on a background worker. The
// progress callback and the cancel probe are called on that thread. Every
// failure is thrown, and its message is the complete sentence for the user
// (Cancelled excepted: callers end quietly).
namespace tarnwick::FileCopier {

// Bytes of file data copied so far for the whole item; never goes down.
using Progress = std::function<void(qint64 bytes)>;
// Asked between chunks of data and between entries; true stops the copy.
using CancelProbe = std::function<bool()>;

// A copy does not match its source (copy() has removed it when it throws this).
class SizeMismatch : public Error {
public:
    SizeMismatch(const QString& name, qint64 original, std::optional<qint64> copied,
                 std::optional<QString> missingKind);

    // The entry that failed the comparison.
    const QString& name() const { return name_; }
    // Its size at the source; 0 for a folder or link.
    qint64 original() const { return original_; }
    // The size of the destination entry; none when it does not exist.
    std::optional<qint64> copied() const { return copied_; }
    // "folder" or "link" (localised) when one of those is missing, or is
    // something else, at the destination.
    const std::optional<QString>& missingKind() const { return missingKind_; }

    bool operator==(const SizeMismatch& other) const;

private:
    QString name_;
    qint64 original_;
    std::optional<qint64> copied_;
    std::optional<QString> missingKind_;
};

// A locked item cannot leave its volume: its original could not be deleted.
class Locked : public Error {
public:
    explicit Locked(const QString& name);
    const QString& name() const { return name_; }

private:
    QString name_;
};

// A move across volumes made and checked its copy, but the original stays.
class OriginalStays : public Error {
public:
    OriginalStays(const QString& name, const QString& why, bool locked);
    const QString& name() const { return name_; }
    const QString& why() const { return why_; }
    bool locked() const { return locked_; }

private:
    QString name_;
    QString why_;
    bool locked_;
};

// A move across volumes made and checked its copy, but deleting the original
// stopped part-way: some of it is gone, the rest stays.
class OriginalPartlyDeleted : public Error {
public:
    OriginalPartlyDeleted(const QString& name, const QString& why, const QStringList& deleted,
                          const QString& remains, const QString& copy);
    const QString& name() const { return name_; }
    // The entries deleted from the original, as paths below it (a deleted
    // folder stands for everything it held).
    const QStringList& deleted() const { return deleted_; }
    // Where what is left of the original is.
    const QString& remains() const { return remains_; }

private:
    QString name_;
    QStringList deleted_;
    QString remains_;
};

// The user stopped the copy; the unfinished copy has been removed.
class Cancelled : public Error {
public:
    Cancelled();
};

// Reading or writing an entry was refused (EPERM or EACCES); the unfinished
// copy has been removed.
class Incomplete : public Error {
public:
    Incomplete(const QString& name, int code, const QString& path);
    // The item being copied.
    const QString& name() const { return name_; }
    int code() const { return code_; }
    // The source path at which reading or writing failed.
    const QString& path() const { return path_; }

private:
    QString name_;
    int code_;
    QString path_;
};

// A copy failed or was stopped, and what it had made at the destination could
// not be removed either: the user must learn where it is.
class UnfinishedCopyStays : public Error {
public:
    UnfinishedCopyStays(const QString& name, const QString& path, const QString& why);
    const QString& name() const { return name_; }
    // The destination path of the unfinished copy.
    const QString& path() const { return path_; }
    const QString& why() const { return why_; }

private:
    QString name_;
    QString path_;
    QString why_;
};

// Copies the item at `source` (a file, a link as a link, a folder with
// everything below it) to `destination`, where nothing may be yet, keeping
// permissions, times, the owner where allowed and user extended attributes,
// then checks the copy entry by entry (kind and size), waiting up to eight
// seconds for a destination that is still settling. `clone` lets volumes
// that can share blocks do so; a cloning copy refused with EACCES is made
// once more without sharing, as some volumes refuse only that. On failure
// nothing unfinished is left at the destination (UnfinishedCopyStays says
// when that could not be kept), and a destination that was already in use
// is never touched. The small files of a folder are copied, and checked, by
// `workers` side by side (CopyFile.h); progress and the cancel probe stay
// on the calling thread.
void copy(const QUrl& source, const QUrl& destination, bool clone, const Progress& progress,
          const CancelProbe& isCancelled, const CopyWorkers& workers = {});

// copy() of the entry `source` to `destination`, each reached through its
// open folder (CopyEnd, CopyFile.h): for a caller that copies many items
// of a few folders and holds them open. The destination's name is not
// looked at first: the copy's exclusive creation refuses it when taken
// (EEXIST, nothing touched). Answers the status of the copy as its check
// read it (none when the source had gone by then).
std::optional<EntryStatus> copyAt(const CopyEnd& source, const CopyEnd& destination, bool clone,
                                  const Progress& progress, const CancelProbe& isCancelled,
                                  const CopyWorkers& workers = {});

// Moves the item by renaming it, which never replaces anything; reports its
// size once when done. Across volumes: copies and checks it as copy() does,
// then deletes the original, but only once it is known that all of it can
// go: a locked item refuses before anything is copied, and an original
// holding locked items or folders the user may not change, or lying in a
// folder that will not let it go, is left whole (OriginalStays). When
// deleting still stops part-way, what is left is put back under its own name
// and OriginalPartlyDeleted says what went.
void move(const QUrl& source, const QUrl& destination, const Progress& progress,
          const CancelProbe& isCancelled);

// A place beside `item` to set it aside under a hidden name: `prefix` and
// eight upper-case hexadecimal digits.
QUrl asideURL(const QUrl& item, QLatin1StringView prefix);
// The hidden name alone: `prefix` and eight random upper-case hexadecimal
// digits.
QString asideName(QLatin1StringView prefix);

// Runs `step`; when it fails on a folder of the effective user that lacks
// owner write permission, runs it once more with that permission added, and
// gives the folder its earlier permissions back at the place the step
// returned (or at `folder` when it returned none or failed again). Any other
// failure is rethrown untouched.
std::optional<QUrl> retryWithOwnerWrite(const QUrl& folder,
                                        const std::function<std::optional<QUrl>()>& step);

// Deletes the item and everything below it. When that fails, makes the
// user's read-only folders in it writable and tries once more; when that
// fails too, gives those folders their permissions back and throws a
// PosixError naming the item.
void removeItem(const QUrl& item);

// The size of a file or link; for a folder the disk space of the files below
// it (folderSize). 0 when nothing can be read.
qint64 itemSize(const QUrl& item);

// "2.5 MB of 20 MB · 1.3 MB/s · 6 s left" under a running copy.
QString progressText(qint64 done, qint64 total, double elapsed);

// The sentence for a failed copy or move of `name` with this error number.
QString failureText(const QString& name, bool moving, int code);
PosixError posixError(int code, const QString& name, bool moving);

// Checks a copy against its source: the first entry (depth first, source
// side only) whose kind or size differs, or none. Links are not followed.
// The entries of a folder are looked at by `workers.count` threads side by
// side.
std::optional<SizeMismatch> verify(const QByteArray& source, const QByteArray& destination,
                                   const CopyWorkers& workers = {});
// Compares one entry of each side (native paths).
std::optional<SizeMismatch> compareEntry(const QByteArray& source, const QByteArray& destination);

} // namespace tarnwick::FileCopier
