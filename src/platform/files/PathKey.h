#pragma once

#include <QString>
#include <QUrl>

// The one place that decides when two paths name the same file. Linux
// volumes tell letter case apart, so a key is the path itself; only volumes
// that fold case (FAT, exFAT, NTFS, SMB shares) lower-case it. Nothing else
// lower-cases paths to compare them.
namespace tarnwick {

// The key of a local file URL: its path text with "." and ".." components
// and repeated "/" resolved lexically (no link is followed), lower-cased
// when the volume holding it (or its nearest existing folder) folds case.
// Two URLs name the same file when their keys are equal. Empty for a URL of
// another kind. Asks the volume once; any thread.
QString pathKey(const QUrl& url);

// Whether the volume holding the local file URL's path (or, for a path not
// made yet, its nearest existing folder) folds letter case, the test
// pathKey keys by. False for a URL of another kind.
bool volumeFoldsCase(const QUrl& url);

} // namespace tarnwick
