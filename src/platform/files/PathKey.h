#pragma once

#include "platform/files/FileSystem.h"

#include <QString>
#include <QUrl>

#include <optional>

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

// The keys pathKey makes for many entries of one folder, for a caller that
// looks at each entry anyway (a preview of thousands of items): the folder's
// volume is asked once, not once per entry. An entry the caller's look
// shows on another device (a mount point, a link to another volume) has its
// own volume asked. Any thread.
class FolderKeys {
public:
    // For the entries of the folder at the path text `folder`, cleaned as
    // pathKey cleans it. Looks at the folder and asks the volume holding it
    // (or, when it is not there, the nearest folder above it).
    explicit FolderKeys(const QString& folder);

    // The folder's cleaned path text.
    const QString& folder() const { return folder_; }
    // pathKey of the folder itself.
    QString folderKey() const;
    // The path text of the folder's entry `name`: one component, no "/",
    // not "." or "..".
    QString entryPath(const QString& name) const;
    // pathKey of the entry at `path` (an entryPath of the folder), which
    // the caller found leading to `target`: what the entry leads to with
    // links followed (targetStatus), none when it leads nowhere (nothing
    // there, or a dangling link).
    QString key(const QString& path, const std::optional<EntryStatus>& target) const;
    // The same for an entry the caller knows to lie on the folder's own
    // volume, or not to be there.
    QString key(const QString& path) const;

private:
    QString folder_;
    std::optional<dev_t> device_; // what the folder leads to lies there; none when it is not there
    bool folds_ = false;          // the volume that holds the folder, or would hold it, folds case
};

} // namespace tarnwick
