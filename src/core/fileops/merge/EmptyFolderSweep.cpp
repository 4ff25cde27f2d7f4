/*
 * Removes a folder tree as far as it holds nothing but folders and ".DS_Store" files. It works
 * depth first, so a parent is judged after its children are gone. Errors are not reported: a
 * folder that cannot be listed stays, and so do those above it.
 */
#include "core/fileops/merge/EmptyFolderSweep.h"

#include "core/fileops/merge/FolderMerge.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"


#include <algorithm>

#include <unistd.h>

namespace tarnwick {

void removeEmptyFolders(const QUrl& folder)
{
    const QString path = standardizedPath(folder);
    const QString prefix = path.endsWith(u'/') ? path : path + u'/';
    const DirectoryContents before = directoryContents(path);
    if (before.error != 0)
        return;
    for (const QString& name : before.names) {
        const QUrl child = fileURL(prefix + name);
        if (FolderMerge::isRealFolder(child))
            removeEmptyFolders(child);
    }
    // Listed again because the recursion may have removed children.
    const DirectoryContents after = directoryContents(path);
    if (after.error != 0)
        return;
    // An empty list passes too, so a bare folder goes straight to rmdir.
    if (!std::all_of(after.names.cbegin(), after.names.cend(),
                     [](const QString& name) { return name == u".DS_Store"; }))
        return;
    // Entry by entry rather than the whole tree: whatever arrives in the
    // folder meanwhile keeps it.
    for (const QString& name : after.names)
        removeTree(nativePath(prefix + name));
    ::rmdir(nativePath(path).constData());
}

} // namespace tarnwick
