/*
 * Stamps the files of a local folder and of its cloud counterpart, and works out from the stamps
 * what changed locally. `make` copies the folder and records a base for each side; `changes` later
 * reads both folders afresh and hands the readings to WorkCopyReading::changes, which compares
 * them with those bases. A reading carries the folders that could not be listed along with its
 * stamps, so a file that is merely out of sight does not count as deleted. `toJson` and `fromJson`
 * turn a record into its stored form and back.
 */
#include "remote/workcopies/WorkCopy.h"

#include "core/fileops/FileCopier.h"
#include "core/fileops/PlacementChecks.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "files/compare/FolderInventory.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/store/Defaults.h"
#include "platform/store/ReferenceDate.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/workcopies/WorkCopyReading.h"

#include <QDir>
#include <QFuture>
#include <QJsonValue>
#include <QThreadPool>

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <vector>

namespace tarnwick {
namespace {

const QString kParentKey = QStringLiteral("workcopy.parent");

// Nanoseconds as seconds, so 1,500,000,000 gives 1.5. A missing time becomes 0, which leaves two
// items without times to be told apart by size alone.
double seconds(const std::optional<qint64>& nanoseconds)
{
    return nanoseconds ? double(*nanoseconds) / 1e9 : 0;
}

QJsonObject snapshotJson(const WorkCopy::Snapshot& snapshot)
{
    QJsonObject object;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
        object.insert(it.key(), QJsonObject{{QStringLiteral("size"), it->size}, {QStringLiteral("mtime"), it->mtime}});
    return object;
}

// One malformed stamp rejects the whole snapshot: a base that silently lacked an entry would make
// an unchanged file look added. An empty object is a valid, empty snapshot.
std::optional<WorkCopy::Snapshot> snapshotFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    WorkCopy::Snapshot snapshot;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonObject stamp = it.value().toObject();
        const QJsonValue size = stamp.value(QStringLiteral("size"));
        const QJsonValue mtime = stamp.value(QStringLiteral("mtime"));
        if (!it.value().isObject() || !size.isDouble() || !mtime.isDouble())
            return std::nullopt;
        snapshot.insert(it.key(), {size.toInteger(), mtime.toDouble()});
    }
    return snapshot;
}

// The slash after the prefix is required, so "a/b" lies below "a" but "ab" does not. The empty
// folder is the root and holds every path. `at` stays in range because an equal path has already
// been answered, which leaves `path` longer than its prefix.
bool below(const QString& path, const QString& folder)
{
    return folder.isEmpty() || path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

} // namespace

bool WorkCopyReading::unreadableAt(const QString& path) const
{
    return std::any_of(unreadable.begin(), unreadable.end(), [&](const QString& folder) { return below(path, folder); });
}

WorkCopyReading WorkCopyReading::of(const QUrl& folder)
{
    WorkCopyReading reading;
    // The walk fills `unreadable` as it goes, so the stamps and the gaps in them come from the
    // same look at the disk.
    const FolderCompare::Inventory inventory = FolderCompare::inventory(folder, false, &reading.unreadable);
    // Sorted once, then handed to the map in order, which appends each entry
    // without searching.
    std::vector<FolderCompare::Inventory::const_iterator> entries;
    entries.reserve(inventory.size());
    for (auto it = inventory.cbegin(); it != inventory.cend(); ++it)
        if (!it->isDirectory && !it->isOther)
            entries.push_back(it);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
    for (const auto& it : entries)
        reading.items.insert(reading.items.cend(), it.key(), {it->size, seconds(it->modified)});
    return reading;
}

// The root is listed under the empty path, for which `unreadableAt` answers true whatever it is
// asked; no base path then counts as deleted.
bool WorkCopyReading::rootUnreadable() const
{
    return unreadable.contains(QString());
}

QJsonObject WorkCopy::toJson() const
{
    QJsonObject object{{QStringLiteral("cloud"), cloud},
                       {QStringLiteral("local"), local},
                       {QStringLiteral("created"), ReferenceDate::toJson(created)},
                       {QStringLiteral("localBase"), snapshotJson(localBase)},
                       {QStringLiteral("cloudBase"), snapshotJson(cloudBase)}};
    // Left out until the first synchronisation; `fromJson` reads a missing key as "not yet
    // synchronised".
    if (lastSync)
        object.insert(QStringLiteral("lastSync"), ReferenceDate::toJson(*lastSync));
    return object;
}

std::optional<WorkCopy> WorkCopy::fromJson(const QJsonObject& object)
{
    const QJsonValue cloud = object.value(QStringLiteral("cloud"));
    const QJsonValue local = object.value(QStringLiteral("local"));
    const std::optional<QDateTime> created = ReferenceDate::fromJson(object.value(QStringLiteral("created")));
    std::optional<Snapshot> localBase = snapshotFrom(object.value(QStringLiteral("localBase")));
    std::optional<Snapshot> cloudBase = snapshotFrom(object.value(QStringLiteral("cloudBase")));
    if (!cloud.isString() || !local.isString() || !created || !localBase || !cloudBase)
        return std::nullopt;
    WorkCopy copy{cloud.toString(), local.toString(), *created, std::nullopt, std::move(*localBase),
                  std::move(*cloudBase)};
    const QJsonValue lastSync = object.value(QStringLiteral("lastSync"));
    // Absent is fine, but a value that is present and not a date makes the record invalid, like
    // any other bad key.
    if (!lastSync.isUndefined()) {
        copy.lastSync = ReferenceDate::fromJson(lastSync);
        if (!copy.lastSync)
            return std::nullopt;
    }
    return copy;
}

// Times 10.0 and 10.9 count as the same, 10.0 and 11.0 as different. A different size is enough by
// itself, whatever the times say.
bool WorkCopy::differ(const Stamp& a, const Stamp& b)
{
    return a.size != b.size || std::abs(a.mtime - b.mtime) >= 1.0;
}

QUrl WorkCopy::parentFolder(const Defaults& defaults)
{
    // An empty stored text counts as not set, so the default below applies.
    if (const std::optional<QString> stored = defaults.text(kParentKey); stored && !stored->isEmpty())
        return fileURL(*stored);
    return fileURL(childPath(QDir::homePath(), QStringLiteral("Tarnwick Sync")));
}

WorkCopy::Snapshot WorkCopy::snapshot(const QUrl& folder)
{
    return WorkCopyReading::of(folder).items;
}

std::optional<WorkCopy::Stamp> WorkCopy::stamp(const QUrl& item)
{
    const std::optional<EntryStatus> status = entryStatus(nativePath(standardizedFileURL(item)));
    if (!status)
        return std::nullopt;
    // A package is a folder, and a folder's own size and time do not tell of edits to files deeper
    // inside it, so its stamp is taken over the whole content.
    if (status->isFolder() && isPackageName(lastPathComponent(item))) {
        const FolderCompare::FolderStamp whole = FolderCompare::folderStamp(item);
        return Stamp{whole.bytes, seconds(whole.modified)};
    }
    return Stamp{status->size, seconds(status->modified)};
}

// For "report.txt" the first candidate is "report (from Tarnwick).txt", the next "report (from
// Tarnwick 2).txt". Nothing is created here: the name was free when it was looked at, but it is
// not reserved.
QUrl WorkCopy::keptBothURL(const QUrl& target)
{
    const QString folder = parentPath(target);
    const QString name = lastPathComponent(target);
    const QString stem = nameWithoutExtension(target);
    const QString extension = pathExtension(name);
    const QString tail = extension.isEmpty() ? QString() : u'.' + extension;
    for (qint64 n = 1; n <= maximumNameTries; ++n) {
        const QString candidate = n == 1 ? stem + QStringLiteral(" (from Tarnwick)") + tail
                                         : stem + QStringLiteral(" (from Tarnwick %1)").arg(n) + tail;
        // A faulty name ends the search at once, since later candidates only add a number to the
        // same stem and tail.
        if (const NameFault fault = nameFault(candidate); fault != NameFault::none)
            throw Failure(localized(QStringLiteral("There is no name beside “%1” to keep both: %2."))
                              .arg(displayText(nativePath(name)), nameFaultReason(fault)));
        const QUrl url = fileURL(childPath(folder, candidate));
        if (!entryExists(url))
            return url;
    }
    throw Failure(localized(QStringLiteral("Every name beside “%1” to keep both is taken."))
                      .arg(displayText(nativePath(name))));
}

// `make` does not ask this itself, so it has to be asked before copying.
std::optional<QString> WorkCopy::problem(const QUrl& source, const QUrl& parent)
{
    if (!FileOps::isSameOrInside(source, parent))
        return std::nullopt;
    return localized(QStringLiteral("Choose a folder outside “%1” — the copy can't go inside the folder itself."))
        .arg(displayName(source));
}

WorkCopy WorkCopy::make(const QUrl& source, const QUrl& parent)
{
    const QString parentFolder = standardizedPath(parent);
    // `makeFolders` answers an error number, 0 meaning success. The parent has to exist before
    // names in it are tried.
    if (const int error = makeFolders(nativePath(parentFolder)); error != 0)
        throw FileCopier::posixError(error, displayName(fileURL(parentFolder)), false);
    const QString name = lastPathComponent(source);
    QString destination = childPath(parentFolder, name);
    // With "Photos" and "Photos 2" taken, the loop ends at "Photos 3". Once the numbers run out,
    // the copy fails as if the name existed.
    for (qint64 n = 2; entryExists(fileURL(destination)); ++n) {
        if (n > maximumNameTries)
            throw FileCopier::posixError(EEXIST, displayName(source), false);
        destination = childPath(parentFolder, name + u' ' + QString::number(n));
    }
    // Progress is ignored and the cancel question always answers no, so the copy runs until it is
    // done or throws. After a throw no record is made.
    FileCopier::copy(
        source, fileURL(destination), true, [](qint64) {}, [] { return false; });
    WorkCopy copy;
    copy.cloud = standardizedPath(source);
    // Links are resolved here because WorkCopyStore::copy resolves the path it is asked about
    // before comparing it with `local`. `cloud` above keeps its links, as WorkCopyStore::copyOf
    // expects.
    copy.local = resolvedPath(fileURL(destination));
    copy.created = QDateTime::currentDateTimeUtc();
    // Each side gets a base of its own, since the copy's times need not equal the source's. Later
    // comparisons stay within one side: local with `localBase`, cloud with `cloudBase`.
    copy.localBase = snapshot(fileURL(copy.local));
    copy.cloudBase = snapshot(source);
    return copy;
}

WorkCopy::Changes WorkCopy::changes() const
{
    // The two folders are read at once, the cloud's on the work pool (or
    // here, when the pool has not started it by the time it is needed).
    // A failure comes back as it was thrown, not wrapped by the pool.
    std::exception_ptr failure;
    // `folder` is captured by value, but `failure` by reference to this stack frame, so no path
    // may leave the function before the task has ended.
    QFuture<WorkCopyReading> cloudReading = QtConcurrent::run(&workPool(), [folder = fileURL(cloud), &failure] {
        try {
            return WorkCopyReading::of(folder);
        } catch (...) {
            failure = std::current_exception();
            return WorkCopyReading();
        }
    });
    WorkCopyReading localReading;
    try {
        localReading = WorkCopyReading::of(fileURL(local));
    } catch (...) {
        // The cloud's reading writes to `failure` until it ends.
        cloudReading.waitForFinished();
        throw;
    }
    // `result` waits for the task, so `failure` is read only after the last write to it.
    const WorkCopyReading cloudItems = cloudReading.result();
    if (failure)
        std::rethrow_exception(failure);
    return WorkCopyReading::changes(*this, localReading, cloudItems);
}

namespace {

// A snapshot's entries for paths asked in increasing order: one walk
// forward over the map for all of them instead of a search for each.
class Ahead {
public:
    // Holds iterators into `snapshot`, which must outlive this object and stay unchanged.
    explicit Ahead(const WorkCopy::Snapshot& snapshot) : at_(snapshot.cbegin()), end_(snapshot.cend()) {}

    // The stamp of `path`, which comes after every path asked before; none
    // when the snapshot has no such entry.
    const WorkCopy::Stamp* find(const QString& path)
    {
        // Skipped entries are never revisited, which is why paths must come in the map's own
        // order. A match is not stepped over; the next, greater path moves past it.
        while (at_ != end_ && at_.key() < path)
            ++at_;
        return at_ != end_ && at_.key() == path ? &*at_ : nullptr;
    }

private:
    WorkCopy::Snapshot::const_iterator at_;
    WorkCopy::Snapshot::const_iterator end_;
};

} // namespace

// Suppose a file had size 10 in both bases and now has 12 locally: it is modified. If the cloud's
// has become 11, it is a conflict as well; if the cloud's stamp still matches or the file is gone
// there, it is not. Conflicts are thus also listed under modified or added.
WorkCopy::Changes WorkCopyReading::changes(const WorkCopy& copy, const WorkCopyReading& local,
                                           const WorkCopyReading& cloud)
{
    WorkCopy::Changes changes;
    // All three are asked for the keys of `local.items`, which rise, so the whole comparison is
    // one pass over each map.
    Ahead bases(copy.localBase), cloudItems(cloud.items), cloudBases(copy.cloudBase);
    for (auto it = local.items.cbegin(); it != local.items.cend(); ++it) {
        const QString& path = it.key();
        const WorkCopy::Stamp* base = bases.find(path);
        const WorkCopy::Stamp* there = cloudItems.find(path);
        const WorkCopy::Stamp* cloudBase = cloudBases.find(path);
        if (base) {
            if (!WorkCopy::differ(*it, *base))
                continue;
            changes.modified.append(path);
            if (cloudBase && there && WorkCopy::differ(*there, *cloudBase))
                changes.conflicts.append(path);
        } else {
            // Without a local base the file is new here. It conflicts when the cloud holds one
            // that its base does not know either, meaning both sides gained the same path.
            changes.added.append(path);
            if (there && !cloudBase)
                changes.conflicts.append(path);
        }
    }
    // A fresh walk in the other direction, over the base's keys. If "a" could not be listed, a
    // missing "a/b" is left out, while a missing "c" is reported as deleted.
    Ahead now(local.items);
    for (auto it = copy.localBase.cbegin(); it != copy.localBase.cend(); ++it)
        if (!now.find(it.key()) && !local.unreadableAt(it.key()))
            changes.deleted.append(it.key());
    return changes;
}

} // namespace tarnwick
