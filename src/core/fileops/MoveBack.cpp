/*
 * Moves an item back in three steps that need their order: make the parent folders, move the item,
 * then drop its Trash record.
 */
#include "core/fileops/MoveBack.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/trash/TrashRestore.h"


#include <filesystem>
#include <system_error>

namespace tarnwick {

void moveBack(const QUrl& current, const QUrl& target, const FileCopier::Progress& progress,
              const FileCopier::CancelProbe& isCancelled)
{
    std::error_code error;
    // Folders that already exist are no error here.
    std::filesystem::create_directories(nativePath(parentPath(target)).toStdString(), error);
    if (error)
        throw FileCopier::posixError(error.value(), lastPathComponent(current), true);
    FileCopier::retryWithOwnerWrite(current, [&]() -> std::optional<QUrl> {
        FileCopier::move(current, target, progress, isCancelled);
        return target;
    });
    // Reached only when the move did not throw, so a failed move keeps the record.
    forgetTrashedItem(current);
}

} // namespace tarnwick
