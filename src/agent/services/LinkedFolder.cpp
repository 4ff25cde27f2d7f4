/*
 * Resolves a spoken folder name to one folder, several, or none, against the disk as the planned
 * steps would leave it. The open folder is tried first and ends the search on a hit; otherwise the
 * places and the three standard folders are gathered, and the number that qualify decides the
 * answer. Names are compared in folded form throughout, while duplicates are recognised by the
 * simulation's key.
 */
#include "agent/services/LinkedFolder.h"

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/TextFolding.h"

#include <QSet>
#include <QStandardPaths>

namespace tarnwick::Agent {
namespace {

// Trailing slashes are cut first, so "/Jobs/Renders/" gives "Renders" and not an empty name. The
// root keeps its one slash and gives an empty name.
QString lastComponent(const QUrl& url)
{
    QString path = localPath(url);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Marks the result as a directory without checking it; the caller has to ask whether it is one.
QUrl child(const QUrl& folder, const QString& name)
{
    QString path = localPath(folder);
    if (!path.endsWith(u'/'))
        path.append(u'/');
    return withDirectoryFlag(fileURL(path + name), true);
}

bool isFolderOnDisk(const QUrl& url)
{
    const std::optional<EntryStatus> target = targetStatus(nativePath(url));
    return target && target->isFolder();
}

} // namespace

LinkedFolder linkedFolder(const QString& name, const Context& context, const Simulation& simulation)
{
    const QString wanted = foldedForMatching(name);
    const auto sameName = [&](const QString& other) { return foldedForMatching(other) == wanted; };

    if (simulation.here) {
        const QUrl& here = *simulation.here;
        // Names on disk come before planned ones, so an existing item wins over a planned one of
        // the same folded name.
        QStringList names = directoryContents(localPath(here)).names;
        for (const QUrl& planned : simulation.createdItems(here, false))
            names.append(lastComponent(planned));
        for (const QString& entry : names) {
            if (!sameName(entry))
                continue;
            const QUrl folder = child(here, entry);
            if (simulation.isFolder(folder))
                return LinkedFolderFound{folder};
            // A non-folder of that name ends the look through the items but not the search: the
            // open folder and the places are still tried.
            break;
        }
        if (sameName(lastComponent(here)))
            return LinkedFolderFound{here};
    }

    // This order is also the order of the folders in an ambiguous answer.
    QList<QUrl> candidates = context.places;
    for (QStandardPaths::StandardLocation location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation})
        candidates.append(fileURL(QStandardPaths::writableLocation(location)));

    QList<QUrl> kept;
    QSet<QString> keptKeys;
    for (const QUrl& candidate : candidates) {
        if (!sameName(lastComponent(candidate)) || !simulation.exists(candidate))
            continue;
        const QString key = Simulation::key(candidate);
        bool qualifies = false;
        // Something on disk is judged by the disk. An item that is only planned has no status to
        // read, so the directory flag of its planned URL tells instead.
        if (entryExists(candidate)) {
            qualifies = isFolderOnDisk(candidate);
        } else {
            const auto planned = simulation.created.constFind(key);
            qualifies = planned != simulation.created.cend() && hasDirectoryFlag(*planned);
        }
        // Without the key check, a Desktop that is also among the places would be kept twice and
        // turn a clear answer into an ambiguous one.
        if (qualifies && !keptKeys.contains(key)) {
            keptKeys.insert(key);
            kept.append(candidate);
        }
    }
    if (kept.size() == 1)
        return LinkedFolderFound{kept.front()};
    if (kept.size() > 1)
        return LinkedFolderAmbiguous{kept};
    return LinkedFolderMissing{};
}

} // namespace tarnwick::Agent
