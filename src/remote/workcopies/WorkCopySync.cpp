#include "remote/workcopies/WorkCopy.h"

#include "core/fileops/FileCopier.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ItemExchange.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "remote/workcopies/WorkCopyReading.h"

#include <QSet>
#include <QUuid>

namespace tarnwick {
namespace {

constexpr QLatin1StringView kSyncPrefix{".vl-sync-"};

void copyItem(const QString& from, const QString& to)
{
    FileCopier::copy(
        fileURL(from), fileURL(to), true, [](qint64) {}, [] { return false; });
}

void removeQuietly(const QString& path)
{
    try {
        FileCopier::removeItem(fileURL(path));
    } catch (const Error&) {
        // A hidden ".vl-sync-" item that will not go stays; it holds
        // nothing that is not also in the local copy.
    }
}

// ".vl-sync-<UUID>-<name>" beside `target`, shortened at its end to the
// longest name the file systems store.
QString temporaryPath(const QString& target)
{
    QByteArray name = nativePath(kSyncPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'-'
                                 + lastPathComponent(fileURL(target)));
    name.truncate(maximumNameBytes);
    return childPath(parentOfPath(target), pathText(name));
}

// Puts the complete copy at `from` in the place of `to`, in one step, so the
// cloud folder holds the old version or the new one at every moment. A
// folder (a package) swaps places and its old version, then under the
// temporary name, is removed.
int replaceWith(const QString& from, const QString& to)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    const std::optional<EntryStatus> made = entryStatus(source);
    const std::optional<EntryStatus> old = entryStatus(target);
    if (made && old && !made->isFolder() && !old->isFolder())
        return renameItem(source, target, false);
    if (const int error = exchangeItems(source, target); error != 0)
        return error;
    removeQuietly(from);
    return 0;
}

class Run {
public:
    Run(const WorkCopy& copy, WorkCopy::SyncResult& result) : copy_(copy), result_(result) {}

    void send(const QString& path, bool conflict)
    {
        const QString source = childPath(copy_.local, path);
        const QString target = childPath(copy_.cloud, path);
        try {
            if (const int error = makeFolders(nativePath(parentOfPath(target))); error != 0)
                return fail(path);
            if (conflict) {
                copyItem(source, localPath(WorkCopy::keptBothURL(fileURL(target))));
                ++result_.keptBoth;
            } else if (entryExists(fileURL(target))) {
                replace(path, source, target);
            } else {
                copyItem(source, target);
                ++result_.uploaded;
            }
        } catch (const Error&) {
            fail(path);
        }
    }

    void trash(const QString& path)
    {
        const QUrl target = fileURL(childPath(copy_.cloud, path));
        if (!entryExists(target))
            return;
        // Only a file the cloud still holds as the base knew it goes: one
        // changed there since, or never seen there, is the cloud's own.
        if (!stillBase(path, target))
            return;
        try {
            FileOps::trashWithOwnerWrite(target);
            ++result_.trashed;
        } catch (const Error&) {
            fail(path);
        }
    }

private:
    bool stillBase(const QString& path, const QUrl& target) const
    {
        const auto base = copy_.cloudBase.constFind(path);
        if (base == copy_.cloudBase.cend())
            return false;
        const std::optional<WorkCopy::Stamp> now = WorkCopy::stamp(target);
        return now && !WorkCopy::differ(*now, *base);
    }

    // The new version is complete beside the target before it takes its
    // place, and the target's stamp is looked at only then, as late as can
    // be: a file the cloud changed meanwhile keeps its place and the local
    // version goes beside it.
    void replace(const QString& path, const QString& source, const QString& target)
    {
        const QString temporary = temporaryPath(target);
        copyItem(source, temporary);
        try {
            if (stillBase(path, fileURL(target))) {
                if (replaceWith(temporary, target) != 0)
                    throw Refused();
                ++result_.uploaded;
            } else {
                const QString beside = localPath(WorkCopy::keptBothURL(fileURL(target)));
                if (renameWithoutReplacing(nativePath(temporary), nativePath(beside)) != 0)
                    throw Refused();
                ++result_.keptBoth;
            }
        } catch (...) {
            removeQuietly(temporary);
            throw Refused();
        }
    }

    // A step of one path that did not work; the path is counted failed.
    struct Refused : Error {
        Refused() : Error(QString()) {}
    };

    void fail(const QString& path) { result_.failed.append(path); }

    const WorkCopy& copy_;
    WorkCopy::SyncResult& result_;
};

// A base taken anew after the run, except where the run learnt nothing new:
// paths that failed keep what the old base held (or stay out of it), and so
// do paths in folders the new look could not read.
WorkCopy::Snapshot renewed(const WorkCopy::Snapshot& old, const WorkCopyReading& now, const QStringList& failed)
{
    WorkCopy::Snapshot base = now.items;
    if (!now.unreadable.isEmpty())
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            if (now.unreadableAt(it.key()))
                base.insert(it.key(), *it);
    for (const QString& path : failed) {
        if (const auto was = old.constFind(path); was != old.cend())
            base.insert(path, *was);
        else
            base.remove(path);
    }
    return base;
}

} // namespace

std::pair<WorkCopy::SyncResult, WorkCopy> WorkCopy::sync(bool deleteRemoved) const
{
    const WorkCopyReading localNow = WorkCopyReading::of(fileURL(local));
    const WorkCopyReading cloudNow = WorkCopyReading::of(fileURL(cloud));
    // An empty look at a folder that cannot be read would count every file
    // as deleted, and the cloud folder's as gone to the Trash with them.
    if (localNow.rootUnreadable() || cloudNow.rootUnreadable())
        throw Failure(localized(QStringLiteral("The work copy folder can't be read; nothing was sent.")));
    const Changes changes = WorkCopyReading::changes(*this, localNow, cloudNow);
    const QSet<QString> conflicts(changes.conflicts.begin(), changes.conflicts.end());

    SyncResult result;
    Run run(*this, result);
    for (const QString& path : changes.added)
        run.send(path, conflicts.contains(path));
    for (const QString& path : changes.modified)
        run.send(path, conflicts.contains(path));
    if (deleteRemoved)
        for (const QString& path : changes.deleted)
            run.trash(path);

    WorkCopy updated = *this;
    updated.lastSync = QDateTime::currentDateTimeUtc();
    updated.localBase = renewed(localBase, WorkCopyReading::of(fileURL(local)), result.failed);
    updated.cloudBase = renewed(cloudBase, WorkCopyReading::of(fileURL(cloud)), result.failed);
    return {result, updated};
}

} // namespace tarnwick
