#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {

// Whether the folder lies in a cloud-storage location, where a tab needs a
// CloudFolderWatcher rather than a DirectoryWatcher. The test is on the text
// of the folder's path with "." and ".." resolved (symbolic links are not),
// case-sensitive, and a location's container folder is not itself a cloud
// folder. macOS has two such locations; their counterparts here:
// - ~/Library/CloudStorage/, the container of the providers' folders, becomes
//   the home folder, where the desktop sync clients keep theirs: ~/Dropbox,
//   ~/OneDrive and ~/Google Drive, each with everything below it.
// - ~/Library/Mobile Documents/, the container of the system's own cloud
//   drive, becomes $XDG_RUNTIME_DIR/gvfs (/run/user/<uid>/gvfs when unset),
//   where GVfs mounts the cloud drives of the desktop's online accounts:
//   every mount named "google-drive:..." or "onedrive:...", with everything
//   below it.
// The home folder is the current user's ($HOME).
bool isCloudFolder(const QUrl& url);

// The places above, which CloudDisks lists as disks too: the sync clients'
// folder names in the home folder, in ascending order.
QStringList cloudFolderNames();
// The folder GVfs mounts its drives in, ending in "/".
QString gvfsMountsFolder();
// The provider's title of a GVfs mount name that is a cloud drive ("Google
// Drive" for "google-drive:host=…,user=…"); none for any other mount.
std::optional<QString> gvfsCloudProvider(const QString& mountName);

} // namespace tarnwick
