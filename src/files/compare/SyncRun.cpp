#include "files/compare/SyncRun.h"

#include "core/fileops/FileCopier.h"
#include "core/fileops/MoveBack.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/undo/SyncUndo.h"
#include "files/compare/HeldFolders.h"
#include "files/compare/SyncCopies.h"
#include "files/compare/SyncPlan.h"
#include "platform/Error.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QMetaObject>
#include <QSet>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <deque>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

// The hidden name a copy is made under before it takes its place.
constexpr QLatin1StringView kAsidePrefix(".tw-sync-");

constexpr const char* kLeftAsItIs = "left as it is";
constexpr const char* kLockedReceiving = "the file on the receiving side is locked, so it was left as it is. Unlock "
                                         "it (sudo chattr -i) and synchronize again.";
constexpr const char* kWayIsLink = "a folder on the way is now a link to somewhere else — nothing is changed "
                                   "through links";
constexpr const char* kOldVersionKept = "The old version was kept in place.";

// A copy failed after the old version had gone to the Trash, and that
// version is back in its place. Raised and caught within the run.
struct SyncCopyFailed {
    QString underlying; // why the copy failed
};

std::optional<QString> placeText(const std::optional<QUrl>& place)
{
    return place ? std::optional(localPath(*place)) : std::nullopt;
}

QByteArray lastNativeComponent(const QByteArray& path)
{
    return path.sliced(path.lastIndexOf('/') + 1);
}

// Where an action's `to` lies, spelled once for every step that looks at it.
struct Place {
    explicit Place(const Action& action)
        : path(standardizedPath(action.to)), native(nativePath(path)), name(lastNativeComponent(native)),
          parent(parentOfPath(path)), nativeParent(nativePath(parent)), source(nativePath(standardizedPath(action.from)))
    {
        // The root is as many components up as the relPath has (the other
        // side's spelling differs in letter case only).
        QString above = parent;
        for (qsizetype depth = action.relPath.count(u'/'); depth > 0; --depth)
            above = parentOfPath(above);
        root = nativePath(above);
    }

    QString path;
    QByteArray native;
    QByteArray name; // in its folder
    QString parent;
    QByteArray nativeParent;
    QByteArray root;
    QByteArray source; // the action's `from`
};

// The folders a copy reads from and writes into, held open: the receiving
// one reached without links from its root; the source's by its path.
struct CopyFolders {
    std::shared_ptr<const HeldFolder> receiving;
    std::shared_ptr<const HeldFolder> source; // none when it could not be opened
};

// A folder whose listing succeeds and names nothing, hidden entries counted.
bool holdsNothing(const QString& path)
{
    const std::optional<EntryStatus> status = entryStatus(nativePath(path));
    if (!status || !status->isFolder())
        return false;
    const DirectoryContents contents = directoryContents(path);
    return contents.error == 0 && contents.names.isEmpty();
}

// What one action did. The report and the journal entry take them in the
// order of the actions, whichever thread made the copy.
struct Outcome {
    SyncReport counts; // copied, replaced, trashed, replacedNewer, errors and skipped only
    QList<JournalEntry::Item> items;
    QList<SyncOp> records;

    void failed(const Action& action, const QString& message)
    {
        counts.errors.append(action.relPath + u": "_s + message);
    }
};

// Copies handed to the workers at a time, per worker: enough that they find
// files of several folders, few enough that a cancel is heard soon.
constexpr qsizetype kCopiesPerWorker = 64;

class Run {
public:
    Run(const TrashItem& trashItem, int workers)
        : trashItem_(trashItem), inHand_(std::max(1, workers) * kCopiesPerWorker), copies_(workers)
    {
    }

    void perform(const Action& action)
    {
        Outcome& out = outcomes_.emplace_back();
        guarded(action, out, [&] {
            switch (action.kind) {
            case Action::Kind::skip:
                skip(action, out);
                break;
            case Action::Kind::trash:
                trash(action, out);
                break;
            case Action::Kind::copyRight:
            case Action::Kind::copyLeft:
                copy(action, out);
                break;
            }
        });
    }

    // Once every copy is done: what the actions did, in their order.
    void finish(SyncReport& report, QList<JournalEntry::Item>& items, QList<SyncOp>& records)
    {
        waitForCopies();
        for (Outcome& out : outcomes_) {
            report.copied += out.counts.copied;
            report.replaced += out.counts.replaced;
            report.trashed += out.counts.trashed;
            report.replacedNewer += out.counts.replacedNewer;
            report.errors += out.counts.errors;
            report.skipped += out.counts.skipped;
            items += out.items;
            records += out.records;
        }
    }

private:
    // A copy handed to the workers, which hand it back when something is
    // in its place by the time they come to it.
    struct Handed {
        const Action& action;
        Place place;
        CopyFolders folders;
        Outcome& out;
        bool handedBack = false;
    };

    template <typename Step>
    static void guarded(const Action& action, Outcome& out, Step step)
    {
        try {
            step();
        } catch (const SyncCopyFailed& failure) {
            out.failed(action, failure.underlying + u' ' + localized(QString::fromUtf8(kOldVersionKept)));
        } catch (const Error& error) {
            out.failed(action, error.message());
        }
    }

    static void skip(const Action& action, Outcome& out)
    {
        const QString note = action.note.value_or(QString::fromUtf8(kLeftAsItIs));
        out.counts.skipped.append(action.relPath + u": "_s + (note.isEmpty() ? note : localized(note)));
    }

    std::optional<QUrl> toTrash(const QUrl& item)
    {
        return FileCopier::retryWithOwnerWrite(item, [&] { return trashItem_(item); });
    }

    // The plan looked at the folders on the way; one may have become a link
    // since, and nothing is to be changed wherever that leads.
    static void checkWay(const Place& place)
    {
        if (passesThroughLink(place.native, place.root))
            throw Error(localized(QString::fromUtf8(kWayIsLink)));
    }

    // An action on a path that a copy still with the workers lies in, or
    // that lies in it, waits for the workers: actions on one tree are made
    // in the order of the plan.
    void waitForCopiesAround(const Place& place)
    {
        bool around = handedAbove_.contains(place.path);
        for (QString path = place.path; !around && path != u'/'; path = parentOfPath(path))
            around = handedPaths_.contains(path);
        if (around)
            waitForCopies();
    }

    // Waits for the workers, then replaces, in their order, what they
    // handed back.
    void waitForCopies()
    {
        copies_.waitForAll();
        for (Handed& copy : handed_) {
            if (copy.handedBack)
                guarded(copy.action, copy.out, [&] { replace(copy.action, copy.place, copy.folders, copy.out); });
        }
        handed_.clear();
        handedPaths_.clear();
        handedAbove_.clear();
    }

    void trash(const Action& action, Outcome& out)
    {
        const Place receiving(action);
        waitForCopiesAround(receiving);
        checkWay(receiving);
        const QString& path = receiving.path;
        const std::optional<QUrl> place = toTrash(action.to);
        ++out.counts.trashed;
        out.items.append({.from = path, .to = placeText(place)});
        out.records.append({.kind = SyncOp::Kind::trashed, .path = path, .trashPath = placeText(place)});
    }

    // The folder that receives `to`, made where missing (each folder made
    // recorded, topmost first), and the source's folder. Nothing on the way
    // from the root may be a link.
    CopyFolders reachFolders(const Action& action, const Place& place, Outcome& out)
    {
        const HeldFolders::Reached reached = receiving_.reach(place.root, place.nativeParent, true);
        for (const QByteArray& folder : reached.made)
            out.records.append({.kind = SyncOp::Kind::createdDir, .path = pathText(folder)});
        if (reached.error == ELOOP)
            throw Error(localized(QString::fromUtf8(kWayIsLink)));
        if (reached.error)
            throw FileCopier::posixError(reached.error, lastPathComponent(action.to), false);
        const QByteArray sourceFolder = place.source.first(std::max<qsizetype>(1, place.source.lastIndexOf('/')));
        return {reached.folder, sources_.reach(sourceFolder, sourceFolder, false).folder};
    }

    // The copy under a hidden name beside `to`, renamed into place only once
    // it is whole and checked, and never over anything that came meanwhile;
    // all through the folders held open. The copy's status as its check
    // read it.
    static std::optional<EntryStatus> placeCopy(const Action& action, const Place& place, const CopyFolders& folders)
    {
        const QString asideName = FileCopier::asideName(kAsidePrefix);
        const QByteArray asidePath = nativePath(childPath(place.parent, asideName));
        const CopyEnd source = folders.source
            ? CopyEnd{folders.source->descriptor(), lastNativeComponent(place.source), place.source}
            : CopyEnd{AT_FDCWD, place.source, place.source};
        const int folder = folders.receiving->descriptor();
        const CopyEnd aside{folder, lastNativeComponent(asidePath), asidePath};
        const std::optional<EntryStatus> copied = FileCopier::copyAt(source, aside, true, {}, {});
        if (const int error =
                renameWithoutReplacingAt(folder, aside.name.constData(), place.name.constData(), asidePath, place.native)) {
            try {
                FileCopier::removeItem(fileURL(asidePath));
            } catch (const Error&) {
                // A hidden leftover of our own; the failure that matters is the rename's.
            }
            throw FileCopier::posixError(error, lastPathComponent(action.to), false);
        }
        return copied;
    }

    // After a failed copy: the old version back at its place when that is
    // free, and true; else false, with the old version recorded for the
    // undo while it is still in the Trash.
    static bool restoreOldVersion(const Action& action, const Place& place, const std::optional<QUrl>& oldVersion,
                                  Outcome& out)
    {
        const QString& path = place.path;
        if (!oldVersion)
            return false;
        if (!entryStatus(place.native)) {
            try {
                moveBack(*oldVersion, action.to);
                --out.counts.replaced;
                out.counts.replacedNewer -= action.overwritesNewer ? 1 : 0;
                out.items.removeLast();
                return true;
            } catch (const Error&) {
                // It stays in the Trash, where the undo finds it.
            }
        }
        if (entryStatus(nativePath(*oldVersion)))
            out.records.append({.kind = SyncOp::Kind::trashed, .path = path, .trashPath = localPath(*oldVersion)});
        return false;
    }

    // The copy in place, whose status its check read as `copied`: counted,
    // and recorded with what the undo needs.
    static void recordCopy(const Action& action, const Place& place, const std::optional<QUrl>& oldVersion,
                           const std::optional<EntryStatus>& copied, Outcome& out)
    {
        const QString& path = place.path;
        ++out.counts.copied;
        out.items.append({.from = standardizedPath(action.from), .to = path});
        // A renamed file keeps its size and date; a folder's stamp sums
        // what it holds.
        const std::optional<SyncUndo::Fingerprint> stamp = copied && !copied->isFolder() && copied->modified
            ? std::optional(SyncUndo::Fingerprint{copied->size, *copied->modified})
            : SyncUndo::fingerprint(action.to);
        if (!stamp)
            return;
        SyncOp record{.path = path, .size = stamp->size, .mtimeNs = stamp->mtimeNs};
        if (oldVersion) {
            record.kind = SyncOp::Kind::replaced;
            record.trashPath = localPath(*oldVersion);
        } else {
            // Only a tree without a byte in it can be an empty folder.
            record.kind = stamp->size == 0 && holdsNothing(path) ? SyncOp::Kind::createdEmptyDir : SyncOp::Kind::created;
        }
        out.records.append(record);
    }

    // A copy to where nothing was, made by a worker; the way is looked at
    // once more just before, as the copy may have waited for a while.
    // A copy to where nothing was, made by a worker; the way and the place
    // are looked at once more just before, through the folders held open,
    // as the copy may have waited for a while. The calling thread takes
    // the copy back when either changed.
    static void copyToFreePlace(Handed& copy)
    {
        const Place& place = copy.place;
        const HeldFolder& folder = *copy.folders.receiving;
        std::optional<EntryStatus> copied;
        try {
            if (!folder.inPlace() || entryStatusAt(folder.descriptor(), place.name.constData(), place.native)) {
                copy.handedBack = true;
                return;
            }
            copied = placeCopy(copy.action, place, copy.folders);
        } catch (const Error& error) {
            copy.out.failed(copy.action, error.message());
            return;
        }
        recordCopy(copy.action, place, std::nullopt, copied, copy.out);
    }

    void copy(const Action& action, Outcome& out)
    {
        Place place(action);
        waitForCopiesAround(place);
        CopyFolders folders = reachFolders(action, place, out);
        copies_.waitForRoom(inHand_);
        handedPaths_.insert(place.path);
        // The folders above one already listed are listed too.
        for (QString above = place.parent; above != u'/' && !handedAbove_.contains(above); above = parentOfPath(above))
            handedAbove_.insert(above);
        const QString folder = place.parent;
        Handed& copy = handed_.emplace_back(Handed{action, std::move(place), std::move(folders), out});
        copies_.hand(folder, [&copy] { copyToFreePlace(copy); });
    }

    // A copy in place of what is there now, which goes to the Trash first.
    // The folders are reached once more when one on the way changed since
    // they were opened.
    void replace(const Action& action, const Place& place, CopyFolders folders, Outcome& out)
    {
        if (!folders.receiving->inPlace()) {
            receiving_.forget();
            folders = reachFolders(action, place, out);
        }
        const QString& path = place.path;
        std::optional<QUrl> oldVersion;
        if (const std::optional<EntryStatus> existing = entryStatus(place.native)) {
            if (existing->immutable)
                throw Error(localized(QString::fromUtf8(kLockedReceiving)));
            oldVersion = toTrash(action.to);
            ++out.counts.replaced;
            out.counts.replacedNewer += action.overwritesNewer ? 1 : 0;
            out.items.append({.from = path, .to = placeText(oldVersion)});
        }
        std::optional<EntryStatus> copied;
        try {
            copied = placeCopy(action, place, folders);
        } catch (const Error& failure) {
            if (restoreOldVersion(action, place, oldVersion, out))
                throw SyncCopyFailed{failure.message()};
            throw;
        }
        recordCopy(action, place, oldVersion, copied, out);
    }

    const TrashItem& trashItem_;
    const qsizetype inHand_;
    // Before the workers: what they fill in must outlive them.
    std::deque<Outcome> outcomes_;
    // The copies handed since the workers were last waited for, their
    // paths and every folder above them.
    std::deque<Handed> handed_;
    QSet<QString> handedPaths_;
    QSet<QString> handedAbove_;
    HeldFolders receiving_;
    HeldFolders sources_;
    SyncCopies copies_;
};

} // namespace

SyncReport sync(const QList<Action>& actions, const TrashItem& trashItem, const SyncProgress& progress,
                const std::function<bool()>& isCancelled, const std::optional<QString>& note,
                OperationJournal& journal)
{
    SyncReport report;
    QList<JournalEntry::Item> items;
    QList<SyncOp> records;
    const qint64 total = actions.size();
    {
        Run run(trashItem, CopyWorkers{}.count);
        for (qint64 index = 0; index < total; ++index) {
            if (isCancelled && isCancelled()) {
                report.cancelled = true;
                break;
            }
            if (progress)
                progress(index, total, actions[index].relPath);
            run.perform(actions[index]);
        }
        run.finish(report, items, records);
    }
    if (progress)
        progress(total, total, QString());
    if (!items.isEmpty()) {
        // Created folders alone are not worth an entry: nothing was moved.
        const JournalEntry entry{.kind = JournalEntry::Kind::sync,
                                 .items = items,
                                 .note = note,
                                 .syncOps = records.isEmpty() ? std::nullopt : std::optional(records)};
        report.journalID = entry.id;
        QMetaObject::invokeMethod(&journal, [&journal, entry] { journal.add(entry); }, Qt::QueuedConnection);
    }
    return report;
}

} // namespace tarnwick::FolderCompare
