#include "core/listing/FolderSize.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"


namespace tarnwick {

qint64 folderSize(const QUrl& folder)
{
    const QByteArray root = nativePath(folder);
    qint64 total = 0;
    walkTree(root, [&](const TreeEntry& entry) {
        if (!entry.isFolder) {
            const auto status = entryStatus(entry.path);
            if (status && status->type == EntryStatus::Type::file)
                total += status->allocatedSize;
        }
        return true;
    });
    return total;
}

} // namespace tarnwick
