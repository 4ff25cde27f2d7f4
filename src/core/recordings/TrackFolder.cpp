#include "core/recordings/TrackFolder.h"

#include "platform/store/AppFolders.h"

namespace tarnwick::FileOps {

QUrl trackFolder()
{
    return QUrl::fromLocalFile(AppFolders::applicationDataPath() + QStringLiteral("/Recording Tracks"));
}

} // namespace tarnwick::FileOps
