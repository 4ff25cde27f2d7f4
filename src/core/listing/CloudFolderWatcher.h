#pragma once

#include "core/listing/DirectoryWatcher.h"
#include "core/listing/FolderTreeWatcher.h"
#include "core/listing/FrontmostTimer.h"

#include <QObject>
#include <QUrl>

#include <functional>

namespace tarnwick {

// Watches a folder in a cloud-storage location (see isCloudFolder), where
// the sync client may change things anywhere below, or without the kernel
// noticing at all. It calls `onChange` on the main thread:
// - as a DirectoryWatcher on the folder would,
// - as a FolderTreeWatcher on the folder's tree (without file events) would,
// - every 12 seconds while the application is active (FrontmostTimer),
// - each time the application becomes the active one.
// One change may therefore call back more than once. A folder that cannot be
// watched still gets the timer and the activation callbacks. Watching ends
// when the watcher is destroyed. Main thread only; `onChange` may destroy the
// watcher.
class CloudFolderWatcher {
public:
    CloudFolderWatcher(const QUrl& url, std::function<void()> onChange);

    // Whether the folder itself is still watched, as DirectoryWatcher::isWatching.
    bool isWatching() const { return local_.isWatching(); }

private:
    // Destroyed in reverse order: activation and timer stop before the watches.
    DirectoryWatcher local_;
    FolderTreeWatcher tree_;
    FrontmostTimer timer_;
    QObject activation_; // receiver of the application's state changes
};

} // namespace tarnwick
