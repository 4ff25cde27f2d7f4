#pragma once

#include <QUrl>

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

} // namespace tarnwick
