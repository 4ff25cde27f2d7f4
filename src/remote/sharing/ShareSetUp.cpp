/*
 * Collects the usable destinations from two sources, the Drive client's account folders and the
 * remotes configured in rclone, and then filters a list of destinations by that set.
 */
#include "remote/sharing/ShareSetUp.h"

#include "remote/google/GoogleDrive.h"

namespace tarnwick::ShareService {

QSet<ShareDestination> setUpDestinations(const QUrl& cloudStorage, const QStringList& rcloneFolders)
{
    QSet<ShareDestination> setUp{ShareDestination::reduvada};
    if (!GoogleDrive::accounts(cloudStorage).isEmpty())
        setUp.insert(ShareDestination::googleDrive);
    const std::optional<QUrl> tool = Rclone::toolURL(rcloneFolders);
    // Without the rclone tool no remote can be listed, so what was found so far is the whole
    // answer.
    if (!tool)
        return setUp;
    QSet<QString> types;
    for (const Rclone::Remote& remote : Rclone::remotes(*tool))
        types.insert(remote.type);
    if (types.contains(QString(kDriveRcloneType)))
        setUp.insert(ShareDestination::googleDrive);
    // Destinations without an rclone type are passed over here; they can only have entered the set
    // above.
    for (const ShareDestination destination : ShareDestination::allCases) {
        if (const std::optional<QString> type = destination.rcloneType(); type && types.contains(*type))
            setUp.insert(destination);
    }
    return setUp;
}

QList<ShareDestination> offered(const QList<ShareDestination>& shown, const QSet<ShareDestination>& setUp)
{
    QList<ShareDestination> kept;
    for (const ShareDestination destination : shown)
        if (setUp.contains(destination))
            kept.append(destination);
    return kept;
}

} // namespace tarnwick::ShareService
