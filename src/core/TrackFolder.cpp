/*
 * Builds the track folder's URL below the application data folder.
 */
#include "core/TrackFolder.h"

#include "platform/AppFolders.h"

namespace tarnwick::FileOps {

QUrl trackFolder()
{
    return QUrl::fromLocalFile(AppFolders::applicationData() + QStringLiteral("/Recording Tracks"));
}

} // namespace tarnwick::FileOps
