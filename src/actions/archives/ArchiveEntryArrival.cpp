#include "actions/archives/ArchiveEntryArrival.h"

#include "actions/archives/ArchiveMembers.h"
#include "core/files/FolderPaths.h"

#include <algorithm>
#include <exception>

namespace tarnwick {

bool archiveEntryArrived(const QUrl& entry, const QUrl& folder, const FileOps::Renames& renames)
{
    QUrl copy;
    try {
        copy = ArchiveBrowser::materialize(entry);
    } catch (const std::exception&) {
        return false;
    }
    QString name = lastPathComponent(entry);
    const auto renamed = std::ranges::find(renames, name, &std::pair<QString, QString>::first);
    if (renamed != renames.end())
        name = renamed->second;
    return ArchiveBrowser::looksSame(copy, childURL(folder, name));
}

} // namespace tarnwick
