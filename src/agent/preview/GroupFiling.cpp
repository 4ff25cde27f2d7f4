#include "agent/preview/GroupFiling.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/FolderNames.h"
#include "core/files/FolderPaths.h"

#include <QDir>

namespace tarnwick::Agent {

void GroupFiling::add(const QUrl& file, const std::optional<QString>& name)
{
    const std::optional<QString> folder = name ? VoiceCommand::safeFolderName(*name) : std::nullopt;
    if (!folder) {
        unnamed_.append(itemName(file));
        return;
    }
    const QString key = folder->toLower();
    auto found = files_.find(key);
    if (found == files_.end()) {
        order_.append(*folder);
        found = files_.insert(key, {});
    }
    found->append(file);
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
        const QString folderPath = QDir::cleanPath(itemPath(folder)).toLower();
        for (const QUrl& file : files_.value(key)) {
            if (parentPath(file).toLower() == folderPath)
                continue;
            // A package document stays a folder where it goes; its name is
            // numbered like a file's, before its extension.
            const bool isFolder = isPackageDocument(file) && simulation.isFolder(file);
            // Each key asks the volume for its case rule: made once per
            // item, not once per question.
            QUrl location = withDirectoryFlag(childURL(folder, itemName(file)), isFolder);
            QString locationKey = Simulation::key(location);
            if (simulation.exists(location, locationKey)) {
                ++placed.numbered;
                location = withDirectoryFlag(simulation.freeName(location, false, {}, &locationKey), isFolder);
            }
            const QString fileKey = Simulation::key(file);
            simulation.noteGone(fileKey);
            simulation.noteCreated(location, locationKey);
            group.files.append(file);
            placed.locations.append(location);
            origins.insert(locationKey, origins.value(fileKey, file));
        }
        if (!group.files.isEmpty())
            placed.groups.append(std::move(group));
    }
    return placed;
}

} // namespace tarnwick::Agent
