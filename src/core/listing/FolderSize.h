#pragma once

#include <QUrl>

namespace tarnwick {

// The disk space the regular files below a folder take (their allocated
// blocks, hidden ones included; links and folders themselves count nothing,
// and links are not followed), however deep the tree. Folders that cannot
// be read add nothing; 0 when the folder itself cannot be read. Blocks the
// caller's thread while it walks the tree.
qint64 folderSize(const QUrl& folder);

} // namespace tarnwick
