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
#include <mutex>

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

// The folder of a standardized native path.
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.first(slash) : QByteArray("/");
}

// Where an action's `to` lies, spelled once for every step that looks at
// it; its folder, name and root are parts of that one spelling.
struct Place {
    explicit Place(const Action& action) : path(standardizedPath(action.to)), native(nativePath(path))
    {
        nameAt = native.lastIndexOf('/') + 1;
        parentLength = std::max<qsizetype>(1, path.lastIndexOf(u'/'));
        // The root is as many components up as the relPath has (the other
        // side's spelling differs in letter case only).
        rootLength = nameAt - 1;
        for (qsizetype depth = action.relPath.count(u'/'); depth > 0 && rootLength > 0; --depth)
            rootLength = native.lastIndexOf('/', rootLength - 1);
        rootLength = std::max<qsizetype>(1, rootLength);
    }

    // The name in its folder, ending where `native` ends.
    const char* name() const { return native.constData() + nameAt; }
    QStringView parent() const { return QStringView(path).first(parentLength); }
    QByteArrayView nativeParent() const { return QByteArrayView(native).first(std::max<qsizetype>(1, nameAt - 1)); }
    QByteArrayView root() const { return QByteArrayView(native).first(rootLength); }

    QString path;
    QByteArray native;
    qsizetype nameAt = 0;
    qsizetype parentLength = 0;
    qsizetype rootLength = 0;
};

// `name` in the folder `folder`.
QByteArray nativeChild(QByteArrayView folder, QByteArrayView name)
{
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!path.endsWith('/'))
        path.append('/');
    return path.append(name);
}

// What a copy reads: the action's `from` and its folder, held open.
struct Source {
    CopyEnd end;
    std::shared_ptr<const HeldFolder> folder; // keeps end.folder open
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
        items.reserve(items.size() + qsizetype(outcomes_.size()));
        records.reserve(records.size() + qsizetype(outcomes_.size()));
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
        std::shared_ptr<const HeldFolder> folder; // the receiving one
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
        if (passesThroughLink(place.native, place.root().toByteArray()))
            throw Error(localized(QString::fromUtf8(kWayIsLink)));
    }

    // An action on a path that a copy still with the workers lies in, or
    // that lies in it, waits for the workers: actions on one tree are made
    // in the order of the plan.
    void waitForCopiesAround(const Place& place)
    {
        bool around = handedAbove_.contains(place.path) || handedPaths_.contains(place.path);
        // The folders above are looked at once for the copies of a folder.
        if (!around && place.parent() != clearAbove_) {
            for (QString path = place.parent().toString(); !around && !path.isEmpty();
                 path.truncate(path.lastIndexOf(u'/')))
                around = handedPaths_.contains(path);
            if (!around)
                clearAbove_ = place.parent().toString();
        }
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
                guarded(copy.action, copy.out, [&] { replace(copy.action, copy.place, copy.folder, copy.out); });
        }
        handed_.clear();
        handedPaths_.clear();
        handedAbove_.clear();
        clearAbove_.clear();
        listedAbove_.clear();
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
    // recorded, topmost first). Nothing on the way from the root may be a
    // link.
    std::shared_ptr<const HeldFolder> reachFolder(const Action& action, const Place& place, Outcome& out)
    {
        const HeldFolders::Reached reached = receiving_.reach(place.root(), place.nativeParent(), true);
        for (const QByteArray& folder : reached.made)
            out.records.append({.kind = SyncOp::Kind::createdDir, .path = pathText(folder)});
        if (reached.error == ELOOP)
            throw Error(localized(QString::fromUtf8(kWayIsLink)));
        if (reached.error)
            throw FileCopier::posixError(reached.error, lastPathComponent(action.to), false);
        return reached.folder;
    }

    // The source of a copy, found by the thread that makes it: its folder
    // opened by its path, as a path is followed, and held for the copies
    // after it.
    Source source(const Action& action)
    {
        const QByteArray path = nativePath(standardizedPath(action.from));
        const QByteArray folder = folderOf(path);
        const std::lock_guard guard(sourcesLock_);
        std::shared_ptr<const HeldFolder> held = sources_.reach(folder, folder, false).folder;
        if (!held)
            return {{AT_FDCWD, path, path}, nullptr};
        return {{held->descriptor(), lastNativeComponent(path), path}, std::move(held)};
    }

    // The copy under a hidden name beside `to`, renamed into place only once
    // it is whole and checked, and never over anything that came meanwhile;
    // all through the folders held open. The copy's status as its check
    // read it.
    std::optional<EntryStatus> placeCopy(const Action& action, const Place& place, const HeldFolder& receiving)
    {
        const QByteArray asidePath = nativeChild(place.nativeParent(), FileCopier::asideName(kAsidePrefix).toLatin1());
        const Source from = source(action);
        const int folder = receiving.descriptor();
        const CopyEnd aside{folder, lastNativeComponent(asidePath), asidePath};
        const std::optional<EntryStatus> copied = FileCopier::copyAt(from.end, aside, true, {}, {});
        if (const int error =
                renameWithoutReplacingAt(folder, aside.name.constData(), place.name(), asidePath, place.native)) {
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

    // A copy to where nothing was, made by a worker; the way and the place
    // are looked at once more just before, through the folders held open,
    // as the copy may have waited for a while. The calling thread takes
    // the copy back when either changed.
    void copyToFreePlace(Handed& copy)
    {
        const Place& place = copy.place;
        const HeldFolder& folder = *copy.folder;
        std::optional<EntryStatus> copied;
        try {
            if (!folder.inPlace() || entryStatusAt(folder.descriptor(), place.name(), place.native)) {
                copy.handedBack = true;
                return;
            }
            copied = placeCopy(copy.action, place, folder);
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
        std::shared_ptr<const HeldFolder> folder = reachFolder(action, place, out);
        copies_.waitForRoom(inHand_);
        handedPaths_.insert(place.path);
        if (clearAbove_.startsWith(place.path)
            && (clearAbove_.size() == place.path.size() || clearAbove_[place.path.size()] == u'/'))
            clearAbove_.clear();
        // The folders above one already listed are listed too.
        if (place.parent() != listedAbove_) {
            for (QString above = place.parent().toString(); above.size() > 1 && !handedAbove_.contains(above);
                 above.truncate(above.lastIndexOf(u'/')))
                handedAbove_.insert(above);
            listedAbove_ = place.parent().toString();
        }
        Handed& copy = handed_.emplace_back(Handed{action, std::move(place), std::move(folder), out});
        copies_.hand(copy.place.parent(), [this, &copy] { copyToFreePlace(copy); });
    }

    // A copy in place of what is there now, which goes to the Trash first.
    // The folders are reached once more when one on the way changed since
    // they were opened.
    void replace(const Action& action, const Place& place, std::shared_ptr<const HeldFolder> folder, Outcome& out)
    {
        if (!folder->inPlace()) {
            receiving_.forget();
            folder = reachFolder(action, place, out);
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
            copied = placeCopy(action, place, *folder);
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
    // A folder no copy in hand is at or above, and the last folder whose
    // folders above are in handedAbove_: asked of once per folder.
    QString clearAbove_;
    QString listedAbove_;
    HeldFolders receiving_;
    // The workers' too.
    std::mutex sourcesLock_;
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
