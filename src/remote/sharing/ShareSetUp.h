#pragma once

#include "remote/rclone/Rclone.h"
#include "remote/sharing/ShareDestination.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

// Which share destinations are set up on this computer, so the sidebar's
// strip offers only those: Google Drive with an account folder of its
// client in `cloudStorage` or an rclone remote of type drive; each rclone
// storage with a remote of its type; Úschovna always, as it needs no
// account (it is shown only once the user turns it on). Blocking: reads
// the folder and runs rclone's listing (within Rclone::remotes' deadline);
// never on the main thread.
namespace tarnwick {

// The rclone backend Google Drive goes through on a computer without a
// Drive client's folder (Google makes no client for Linux).
inline constexpr QLatin1StringView kDriveRcloneType{"drive"};

} // namespace tarnwick

namespace tarnwick::ShareService {

QSet<ShareDestination> setUpDestinations(const QUrl& cloudStorage,
                                         const QStringList& rcloneFolders = Rclone::toolFolders());

// The destinations of `shown` that are in `setUp`, in the order of `shown`.
QList<ShareDestination> offered(const QList<ShareDestination>& shown, const QSet<ShareDestination>& setUp);

} // namespace tarnwick::ShareService
