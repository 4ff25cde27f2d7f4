/*
 * Reads the size from the entry's status without opening it; 0 can also mean an empty file.
 */
#include "media/compressor/FileSize.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

namespace tarnwick::Compressor {

qint64 fileSize(const QUrl& file)
{
    const std::optional<EntryStatus> status = entryStatus(nativePath(file));
    return status ? status->size : 0;
}

} // namespace tarnwick::Compressor
