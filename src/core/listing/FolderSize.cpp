/*
 * Adds up the allocated sizes of the regular files met on a walk of the tree.
 */
#include "core/listing/FolderSize.h"

#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

qint64 folderSize(const QUrl& folder)
{
    qint64 total = 0;
    walkFolders(nativePath(folder), [&](const WalkEntry& entry) {
        if (entry.isRegularFile()) {
            // An entry counts only if its status can be had and says file too; otherwise the walk
            // goes on without it.
            if (const EntryStatus* status = entry.status(); status && status->type == EntryStatus::Type::file)
                total += status->allocatedSize;
        }
        return TreeStep::goOn;
    });
    return total;
}

} // namespace tarnwick
