/*
 * Joins the application data path and a fixed folder name into a file URL.
 */
#include "core/recordings/TrackFolder.h"

#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"

namespace tarnwick::FileOps {

QUrl trackFolder()
{
    return fileURL(AppFolders::applicationDataPath() + QStringLiteral("/Recording Tracks"));
}

} // namespace tarnwick::FileOps
