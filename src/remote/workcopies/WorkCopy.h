#pragma once

#include "platform/Error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

namespace tarnwick {

class AppState;
class Defaults;

// A full local copy of a folder that is slow or awkward to work in (the
// cloud folder: a synced cloud drive, a mounted share, any folder), and what
// it takes to send the local changes back. For every file the copy keeps its
// size and modification time on both sides as they were after the copy or
// the last synchronisation (the bases); what changed is found by comparing
// fresh snapshots of both folders with them. Only local changes travel, and
// nothing on either side is ever overwritten unless it is still what the
// base says it was.
//
// Paths are path text (platform/files/NativePath.h), so names that are not
// UTF-8 keep their bytes. The blocking operations below (snapshot, stamp,
// keptBothURL, problem, make, changes, sync) touch no shared state and run
// on any thread; source, openExisting and start are for the main thread.
struct WorkCopy {
    // An item's size and modification time.
    struct Stamp {
        qint64 size = 0;
        double mtime = 0; // seconds since 1970-01-01 00:00 UTC

        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    // Relative path below a snapshot's root (components joined by "/", no
    // leading slash) → stamp, in ascending order of the path.
    using Snapshot = QMap<QString, Stamp>;

    // What changed locally since the bases, each list in ascending order.
    struct Changes {
        QStringList added;
        QStringList modified;
        QStringList deleted;
        QStringList conflicts; // also changed (or also added) in the cloud folder

        friend bool operator==(const Changes&, const Changes&) = default;
    };

    // What one synchronisation did.
    struct SyncResult {
        int uploaded = 0; // files written into the cloud folder under their own name
        int keptBoth = 0; // files stored beside the cloud folder's own version
        int trashed = 0;  // files moved to the Trash in the cloud folder
        QStringList failed; // paths whose sending or trashing failed, in the order tried

        friend bool operator==(const SyncResult&, const SyncResult&) = default;
    };

    // A synchronisation that could not start; what() is the sentence.
    class Failure : public Error {
    public:
        using Error::Error;
    };

    QString cloud; // standardized, links not resolved
    QString local; // standardized, links resolved; the copy's identity in the store
    QDateTime created;
    std::optional<QDateTime> lastSync;
    Snapshot localBase;
    Snapshot cloudBase;

    friend bool operator==(const WorkCopy&, const WorkCopy&) = default;

    // The object of workcopies.json: dates as seconds since 2001, stamps'
    // times as seconds since 1970. None when a key other than "lastSync" is
    // missing or of the wrong type.
    QJsonObject toJson() const;
    static std::optional<WorkCopy> fromJson(const QJsonObject& object);

    // Whether two stamps tell of a change: other sizes, or times a second
    // or more apart.
    static bool differ(const Stamp& a, const Stamp& b);

    // The folder to propose making a copy in: "workcopy.parent" of
    // `defaults` when set (not looked at on the disk), else "Tarnwick Sync"
    // in the home folder.
    static QUrl parentFolder(const Defaults& defaults);

    // Every regular file and package below `folder` (links resolved for the
    // root), hidden items and everything below hidden folders left out,
    // packages stamped whole and never entered. Empty when the folder cannot
    // be walked.
    static Snapshot snapshot(const QUrl& folder);

    // The stamp of one item (a package's stamped whole); none when its
    // status cannot be read.
    static std::optional<Stamp> stamp(const QUrl& item);

    // A name beside the cloud file `target` at which nothing, a dangling
    // link included, exists yet: "stem (from Tarnwick).ext", then
    // "stem (from Tarnwick 2).ext" and on. Throws Failure when no usable
    // name is free (too long, or every numbered one taken).
    static QUrl keptBothURL(const QUrl& target);

    // The refusal when the copy of `source` cannot go into `parent`: the
    // parent is the source or lies inside it, by the identity of the folders
    // on the way up (so a link or a second mount of the source counts too).
    static std::optional<QString> problem(const QUrl& source, const QUrl& parent);

    // Copies `source` whole (hidden items included) into `parent`, made
    // when missing, under the source's name, or with " 2", " 3"... after it
    // while that is taken, and answers the new record with both bases
    // taken. Throws the copy's failure (nothing unfinished left behind).
    static WorkCopy make(const QUrl& source, const QUrl& parent);

    // The local changes now. A base path below a folder that cannot be read
    // (the copy's root included) is not counted as deleted: a walk that
    // cannot see a file is no sign that it went. The two folders are read
    // side by side, the cloud's on the work pool.
    Changes changes() const;

    // Sends the changes: added and modified files go to the cloud folder
    // (conflicts, and files the cloud changed since its base, are placed
    // beside the cloud's version instead of over it); with `deleteRemoved`,
    // locally deleted files whose cloud version is still the base one go to
    // the Trash. Answers what it did and the copy with `lastSync` and both
    // bases renewed, except that a path that failed keeps its earlier
    // stamps (or stays absent), so it still counts and is tried again. The
    // store is not touched. Throws Failure, having done nothing, when either
    // folder cannot be read.
    std::pair<SyncResult, WorkCopy> sync(bool deleteRemoved) const;

    // The folder the "Synchronize Folder" command copies: the one folder
    // selected in the active tab of the active side, else that tab's folder.
    static QUrl source(const AppState& app);

    // When a stored copy of `folder` still has its local folder: the active
    // tab opens it, a notice says so, and the answer is true.
    static bool openExisting(const QUrl& folder, AppState& app);

    // Makes the copy on the work pool and returns at once: notices tell how
    // it goes, and on success the copy is stored and the tab active now
    // opens it.
    static void start(const QUrl& source, const QUrl& parent, AppState& app);
};

} // namespace tarnwick
