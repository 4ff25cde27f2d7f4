/*
 * Derives the warnings for a synchronisation plan from its actions. The notes on newer files rest
 * on flags already in the plan, while blockedActions looks at the disk, asking about the source,
 * the receiving item and the folder around it in turn and keeping the first reason found. Answers
 * about folders go through a cache that lives for one blockedActions call, so many copies into one
 * folder test its permission once.
 */
#include "files/compare/SyncChecks.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/AccessTest.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::FolderCompare {
namespace {

bool isCopy(const Action& action)
{
    return action.kind == Action::Kind::copyRight || action.kind == Action::Kind::copyLeft;
}

// The order of the tests decides which reason is shown when several hold. A trash has its item in
// `to`, so the receiving tests look at that item and the folder it lies in.
std::optional<QString> blockReason(const Action& action, FolderProblems& cache)
{
    if (isCopy(action)) {
        const QByteArray source = nativePath(standardizedFileURL(action.from));
        const std::optional<EntryStatus> status = entryStatus(source);
        if (status && !status->isFolder() && accessError(source, R_OK) != 0)
            return localized(QStringLiteral("it can't be read"));
    }
    const std::optional<EntryStatus> receiving = entryStatus(nativePath(standardizedFileURL(action.to)));
    if (receiving && receiving->immutable)
        return localized(QStringLiteral("it is locked on the receiving side"));
    // Another user's folder with mode 0555 is reported; the same mode on a folder owned by the
    // effective user passes.
    if (receiving && receiving->isFolder() && !(receiving->permissions & S_IWUSR)
        && receiving->owner != ::geteuid())
        return localized(QStringLiteral("the folder has no write permission"));
    // Even when the item itself raises no objection, its parent must take the change, since adding
    // or removing a name writes to the parent.
    return folderProblem(fileURL(parentPath(action.to)), cache);
}

} // namespace

QSet<QString> newerOverwrites(const QList<Action>& actions)
{
    QSet<QString> paths;
    for (const Action& action : actions) {
        // The set holds a path once, so two copies with the same relPath add one to the count
        // newerWarning shows.
        if (isCopy(action) && action.overwritesNewer)
            paths.insert(action.relPath);
    }
    return paths;
}

std::optional<QString> newerNote(qint64 count, bool onLeft)
{
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return localized(onLeft ? QStringLiteral("One file on the left is newer and will be replaced by an older one "
                                                 "(the newer one goes to the Trash)")
                                : QStringLiteral("One file on the right is newer and will be replaced by an older "
                                                 "one (the newer one goes to the Trash)"));
    return localizedNumbers(onLeft ? QStringLiteral("%lld files on the left are newer and will be replaced by older "
                                                    "ones (the newer ones go to the Trash)")
                                   : QStringLiteral("%lld files on the right are newer and will be replaced by older "
                                                    "ones (the newer ones go to the Trash)"),
                            {count});
}

std::optional<QString> newerWarning(const QList<Action>& actions, SyncDirection direction)
{
    if (direction == SyncDirection::bidirectional)
        return std::nullopt;
    // A right-to-left plan writes on the left, so the newer files at stake are there.
    return newerNote(newerOverwrites(actions).size(), direction == SyncDirection::rightToLeft);
}

std::optional<QString> lockedNote(qint64 count)
{
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return localized(QStringLiteral("One item is locked and will be skipped — unlock it with sudo chattr -i"));
    return localizedNumbers(QStringLiteral("%lld items are locked and will be skipped — unlock them with sudo chattr -i"),
                            {count});
}

QHash<QString, QString> blockedActions(const QList<Action>& actions)
{
    QHash<QString, QString> blocked;
    // Shared by the whole loop; a new one on each call keeps answers from outliving a change on
    // disk.
    FolderProblems cache;
    for (const Action& action : actions) {
        if (action.kind == Action::Kind::skip)
            continue;
        if (const std::optional<QString> reason = blockReason(action, cache))
            blocked.insert(action.relPath, *reason);
    }
    return blocked;
}

std::optional<QString> folderProblem(const QUrl& folder, FolderProblems& cache)
{
    QString path = standardizedPath(folder);
    std::optional<EntryStatus> status = entryStatus(nativePath(path));
    // Climbs to the nearest folder that has a status: for /a/b/c with only /a there, it tries
    // /a/b, then /a. The test for "/" ends the loop even if the root gives no status.
    while (!status && path != u'/') {
        path = parentOfPath(path);
        status = entryStatus(nativePath(path));
    }
    // The key is the folder the climb ended at, so missing folders under /a share its answer. A
    // stored nullopt means examined and without a problem, which is why the lookup tests for the
    // key and not for the value.
    if (const auto known = cache.constFind(path); known != cache.cend())
        return *known;
    std::optional<QString> problem;
    if (status && status->immutable)
        problem = localized(QStringLiteral("the folder it goes into is locked"));
    else if (accessError(nativePath(path), W_OK) != 0)
        problem = localized(QStringLiteral("the folder it goes into has no write permission"));
    cache.insert(path, problem);
    return problem;
}

} // namespace tarnwick::FolderCompare
