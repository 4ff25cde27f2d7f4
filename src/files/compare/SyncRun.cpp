#include "files/compare/SyncRun.h"

#include "core/fileops/FileCopier.h"
#include "core/fileops/MoveBack.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/undo/SyncUndo.h"
#include "files/compare/SyncPlan.h"
#include "platform/Error.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QMetaObject>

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

// Where an action's `to` lies, spelled once for every step that looks at it.
struct Place {
    explicit Place(const Action& action) : path(standardizedPath(action.to)), native(nativePath(path))
    {
        // The root is as many components up as the relPath has (the other
        // side's spelling differs in letter case only).
        QString above = path;
        for (qsizetype depth = action.relPath.count(u'/') + 1; depth > 0; --depth)
            above = parentOfPath(above);
        root = nativePath(above);
        parent = parentOfPath(path);
    }

    QString path;
    QByteArray native;
    QString parent;
    QByteArray root;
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

class Run {
public:
    explicit Run(const TrashItem& trashItem) : trashItem_(trashItem) {}

    void perform(const Action& action)
    {
        try {
            switch (action.kind) {
            case Action::Kind::skip:
                skip(action);
                break;
            case Action::Kind::trash:
                trash(action);
                break;
            case Action::Kind::copyRight:
            case Action::Kind::copyLeft:
                copy(action);
                break;
            }
        } catch (const SyncCopyFailed& failure) {
            report.errors.append(action.relPath + u": "_s + failure.underlying + u' '
                                 + localized(QString::fromUtf8(kOldVersionKept)));
        } catch (const Error& error) {
            report.errors.append(action.relPath + u": "_s + error.message());
        }
    }

    SyncReport report;
    QList<JournalEntry::Item> items;
    QList<SyncOp> records;

private:
    void skip(const Action& action)
    {
        const QString note = action.note.value_or(QString::fromUtf8(kLeftAsItIs));
        report.skipped.append(action.relPath + u": "_s + (note.isEmpty() ? note : localized(note)));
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

    void trash(const Action& action)
    {
        const Place receiving(action);
        checkWay(receiving);
        const QString& path = receiving.path;
        const std::optional<QUrl> place = toTrash(action.to);
        ++report.trashed;
        items.append({.from = path, .to = placeText(place)});
        records.append({.kind = SyncOp::Kind::trashed, .path = path, .trashPath = placeText(place)});
    }

    // Makes the folder that receives `to`, recording each folder made,
    // topmost first.
    void makeReceivingFolder(const Action& action, const Place& place)
    {
        const QString& parent = place.parent;
        QStringList missing;
        std::optional<EntryStatus> status;
        for (QString path = parent; path != u'/' && !(status = entryStatus(nativePath(path)));
             path = parentOfPath(path))
            missing.prepend(path);
        // A folder that is there already needs nothing made (a link to one is
        // left to makeFolders, which accepts it).
        const bool inPlace = missing.isEmpty() && status && status->isFolder();
        if (const int error = inPlace ? 0 : makeFolders(nativePath(parent)))
            throw FileCopier::posixError(error, lastPathComponent(action.to), false);
        for (const QString& folder : std::as_const(missing)) {
            if (entryStatus(nativePath(folder)))
                records.append({.kind = SyncOp::Kind::createdDir, .path = folder});
        }
    }

    // The copy under a hidden name beside `to`, renamed into place only once
    // it is whole and checked, and never over anything that came meanwhile.
    static void placeCopy(const Action& action, const Place& place)
    {
        const QString asidePath = childPath(place.parent, FileCopier::asideName(kAsidePrefix));
        const QUrl aside = fileURL(asidePath);
        FileCopier::copy(action.from, aside, true, {}, {});
        if (const int error = renameWithoutReplacing(nativePath(asidePath), place.native)) {
            try {
                FileCopier::removeItem(aside);
            } catch (const Error&) {
                // A hidden leftover of our own; the failure that matters is the rename's.
            }
            throw FileCopier::posixError(error, lastPathComponent(action.to), false);
        }
    }

    // After a failed copy: the old version back at its place when that is
    // free, and true; else false, with the old version recorded for the
    // undo while it is still in the Trash.
    bool restoreOldVersion(const Action& action, const Place& place, const std::optional<QUrl>& oldVersion)
    {
        const QString& path = place.path;
        if (!oldVersion)
            return false;
        if (!entryStatus(place.native)) {
            try {
                moveBack(*oldVersion, action.to);
                --report.replaced;
                report.replacedNewer -= action.overwritesNewer ? 1 : 0;
                items.removeLast();
                return true;
            } catch (const Error&) {
                // It stays in the Trash, where the undo finds it.
            }
        }
        if (entryStatus(nativePath(*oldVersion)))
            records.append({.kind = SyncOp::Kind::trashed, .path = path, .trashPath = localPath(*oldVersion)});
        return false;
    }

    void copy(const Action& action)
    {
        const Place place(action);
        checkWay(place);
        makeReceivingFolder(action, place);
        const QString& path = place.path;
        std::optional<QUrl> oldVersion;
        if (const std::optional<EntryStatus> existing = entryStatus(place.native)) {
            if (existing->immutable)
                throw Error(localized(QString::fromUtf8(kLockedReceiving)));
            oldVersion = toTrash(action.to);
            ++report.replaced;
            report.replacedNewer += action.overwritesNewer ? 1 : 0;
            items.append({.from = path, .to = placeText(oldVersion)});
        }
        try {
            placeCopy(action, place);
        } catch (const Error& failure) {
            if (restoreOldVersion(action, place, oldVersion))
                throw SyncCopyFailed{failure.message()};
            throw;
        }
        ++report.copied;
        items.append({.from = standardizedPath(action.from), .to = path});
        const std::optional<SyncUndo::Fingerprint> stamp = SyncUndo::fingerprint(action.to);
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
        records.append(record);
    }

    const TrashItem& trashItem_;
};

} // namespace

SyncReport sync(const QList<Action>& actions, const TrashItem& trashItem, const SyncProgress& progress,
                const std::function<bool()>& isCancelled, const std::optional<QString>& note,
                OperationJournal& journal)
{
    Run run(trashItem);
    const qint64 total = actions.size();
    for (qint64 index = 0; index < total; ++index) {
        if (isCancelled && isCancelled()) {
            run.report.cancelled = true;
            break;
        }
        if (progress)
            progress(index, total, actions[index].relPath);
        run.perform(actions[index]);
    }
    if (progress)
        progress(total, total, QString());
    if (!run.items.isEmpty()) {
        // Created folders alone are not worth an entry: nothing was moved.
        const JournalEntry entry{.kind = JournalEntry::Kind::sync,
                                 .items = run.items,
                                 .note = note,
                                 .syncOps = run.records.isEmpty() ? std::nullopt : std::optional(run.records)};
        run.report.journalID = entry.id;
        QMetaObject::invokeMethod(&journal, [&journal, entry] { journal.add(entry); }, Qt::QueuedConnection);
    }
    return run.report;
}

} // namespace tarnwick::FolderCompare
