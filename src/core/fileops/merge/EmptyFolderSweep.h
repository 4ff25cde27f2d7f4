#pragma once

#include <QUrl>

namespace tarnwick {

// Removes, bottom-up, every real folder (FolderMerge::isRealFolder) inside
// `folder` that holds nothing but ".DS_Store" entries, and then `folder`
// itself when it ends up the same. Packages and links to folders are never
// entered and keep the folder holding them. A folder that cannot be listed
// stays, and so do the folders above it. Failures are ignored; any thread.
void removeEmptyFolders(const QUrl& folder);

} // namespace tarnwick
