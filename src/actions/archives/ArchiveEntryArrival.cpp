/*
 * Splits the entry's URL into archive and member path, lists the archive, and compares that
 * listing with the item in the destination folder.
 */
#include "actions/archives/ArchiveEntryArrival.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/MemberChecks.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"

#include <algorithm>
#include <exception>

namespace tarnwick {

bool archiveEntryArrived(const QUrl& entry, const QUrl& folder, const FileOps::Renames& renames)
{
    const auto parts = ArchiveBrowser::split(entry);
    // An empty member path means the URL is the archive itself, not an entry.
    if (!parts || parts->second.isEmpty())
        return false;
    ArchiveBrowser::Listing listed;
    try {
        listed = ArchiveBrowser::listing(parts->first);
    } catch (const std::exception&) {
        // An unreadable archive proves nothing, so the entry counts as not arrived.
        return false;
    }
    QString name = lastPathComponent(entry);
    const auto renamed = std::ranges::find(renames, name, &std::pair<QString, QString>::first);
    if (renamed != renames.end())
        name = renamed->second;
    return ArchiveBrowser::copyHolds(nativePath(childURL(folder, name)), listed, parts->second);
}

} // namespace tarnwick
