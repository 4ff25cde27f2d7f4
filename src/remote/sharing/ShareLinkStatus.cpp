/*
 * Asks its questions in a fixed order and answers at the first that settles the matter, so a file
 * on a mounted filespace is reported as such even if it also lies under the Drive folder.
 */
#include "remote/sharing/ShareLinkStatus.h"

#include "remote/lucidlink/LucidLink.h"
#include "remote/sharing/DriveLinks.h"

namespace tarnwick::ShareService {

LinkStatus linkStatus(const QUrl& file, const QUrl& cloudStorage, const QList<MountEntry>& mounts)
{
    if (LucidLink::mountPoint(file, mounts))
        return {LinkStatus::Kind::onLucidFilespace, {}};
    if (!Agent::inDriveFolder(file, cloudStorage))
        return {LinkStatus::Kind::notOnDrive, {}};
    const QString id = Agent::driveItemID(file, cloudStorage);
    if (id.isEmpty())
        return {LinkStatus::Kind::driveSyncing, {}};
    return {LinkStatus::Kind::link, Agent::driveWebLink(id)};
}

} // namespace tarnwick::ShareService
