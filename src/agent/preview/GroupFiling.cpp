#include "agent/preview/GroupFiling.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/FolderNames.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FolderPlaces.h"
#include "platform/files/NativePath.h"

namespace tarnwick::Agent {
namespace {

// Where a file named `name` goes in `folder`, whose places `arriving` tells,
// and that location's key; a taken name is numbered and counted.
struct Arrival {
    QUrl location;
    QString key;
};

Arrival arrival(const QUrl& folder, const FolderPlaces& arriving, const QString& name, bool isFolder,
                const Simulation& simulation, int& numbered)
{
    // "." and ".." (a path spelled with them) name no entry of the folder:
    // the location is the name joined to the folder's path as it stands.
    if (name.isEmpty() || name == u"." || name == u"..") {
        QUrl location = withDirectoryFlag(childURL(folder, name), isFolder);
        QString key = Simulation::key(location);
        if (simulation.exists(location, key)) {
            ++numbered;
            location = withDirectoryFlag(simulation.freeName(location, false, {}, &key), isFolder);
        }
        return {location, key};
    }
    const FolderPlaces::Place there = arriving.place(name);
    QString key = there.key;
    if (simulation.exists(key, there.taken)) {
        ++numbered;
        // A package document is numbered like a file, before its extension.
        const QUrl location = simulation.freeName(arriving, name, false, {}, &key);
        return {isFolder ? withDirectoryFlag(location, true) : location, key};
    }
    return {isFolder ? fileURL(there.native + '/', there.path + u'/') : fileURL(there.native, there.path), key};
}

} // namespace

void GroupFiling::add(const LookedAtTarget& file, const std::optional<QString>& name)
{
    if (name) {
        auto given = given_.constFind(*name);
        if (given == given_.cend()) {
            const std::optional<QString> folder = VoiceCommand::safeFolderName(*name);
            std::optional<QString> key = folder ? std::optional(folder->toLower()) : std::nullopt;
            if (key && !files_.contains(*key)) {
                order_.append(*folder);
                files_.insert(*key, {});
            }
            given = given_.insert(*name, std::move(key));
        }
        if (*given) {
            files_[**given].append(file);
            return;
        }
    }
    unnamed_.append(targetName(file));
}

GroupFiling::Placed GroupFiling::place(const QUrl& destination, const QStringList& listing, Simulation& simulation,
                                       QHash<QString, QUrl>& origins) const
{
    // The first entry of each lower-cased name, as the listing orders them.
    QHash<QString, QString> onDisk;
    for (const QString& entry : listing) {
        const QString key = entry.toLower();
        if (!onDisk.contains(key))
            onDisk.insert(key, entry);
    }

    // Each moving file adds a place, an origin and a removal: the tables
    // grow once, not once per group.
    qsizetype filed = 0;
    for (const QList<LookedAtTarget>& files : files_)
        filed += files.size();
    simulation.created.reserve(simulation.created.size() + filed);
    simulation.gone.reserve(simulation.gone.size() + filed);
    origins.reserve(origins.size() + filed);

    Placed placed;
    for (const QString& name : order_) {
        const QString key = name.toLower();
        const QUrl folder = withDirectoryFlag(childURL(destination, onDisk.value(key, name)), true);
        if (simulation.isFile(folder)) {
            placed.notMade.append(itemName(folder));
            continue;
        }
        Group group{folder, {}, simulation.isFolder(folder)};
        if (!group.exists)
            simulation.noteCreated(folder);
        const QList<LookedAtTarget>& files = *files_.constFind(key);
        const QString folderPath = standardizedPath(folder);
        const QString loweredFolder = folderPath.toLower();
        const FolderPlaces arriving(folderPath);
        // A folder's files come in a row: each folder is compared once. A
        // path is absolute, so the parent of "/name" is "/", as parentOfPath.
        QStringView lastParent;
        bool inPlace = false;
        for (const LookedAtTarget& file : files) {
            const QStringView parent = QStringView(file.path).first(qMax(file.path.lastIndexOf(u'/'), 1));
            if (parent != lastParent) {
                lastParent = parent;
                inPlace = parent.toString().toLower() == loweredFolder;
            }
            if (inPlace)
                continue;
            const QString fileName = targetName(file);
            // A package document stays a folder where it goes.
            const bool isFolder = isPackageDocumentName(fileName) && simulation.isFolder(file.key, file.look);
            const Arrival there = arrival(folder, arriving, fileName, isFolder, simulation, placed.numbered);
            simulation.noteGone(file.key);
            simulation.noteCreated(there.location, there.key);
            group.files.append(file.url);
            placed.locations.append(there.location);
            origins.insert(there.key, origins.value(file.key, file.url));
        }
        if (!group.files.isEmpty())
            placed.groups.append(std::move(group));
    }
    return placed;
}

} // namespace tarnwick::Agent
