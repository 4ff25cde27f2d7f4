#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What a folder tree holds, item by item, for comparing it with another:
// sizes, dates and kinds, never contents. Any thread.
namespace tarnwick::FolderCompare {

// One item below a walked folder.
struct InventoryItem {
    qint64 size = 0;                 // bytes; a package's regular files summed; 0 when unknown
    std::optional<qint64> modified;  // nanoseconds since 1970 (UTC); none (the distant past) when unknown
    bool isDirectory = false;        // false for files, links and packages
    // A link, a special file (pipe, socket, device) or an item whose status
    // could not be read: neither a regular file, a package nor a folder.
    bool isOther = false;

    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

// Relative path (below the root, components joined by "/", no leading or
// trailing "/", spelled as the file system reports it) → item.
using Inventory = QHash<QString, InventoryItem>;

// Every item below the folder `root`, walked by descriptor (links are items
// of their own, never followed; a root that is a link is walked at its
// target). A package (isPackageName) is one file: the size of the regular
// files inside it, the newest date among them (folderStamp); it is not
// entered. Hidden items (a leading dot, or listed in their folder's
// ".hidden") and everything below a hidden folder are left out unless
// `includeHidden`. Unreadable subfolders are passed over, an item whose
// status cannot be read counts as size 0, no date, not a folder, and a root
// that cannot be read gives an empty inventory. No limit on the number of
// items; reads metadata only. `unreadable`, when given, receives the
// relative path of every folder whose entries could not be listed (the
// empty path when it is the root): an inventory is silent about what such
// a folder holds, so nobody may take its absence on this side as real.
Inventory inventory(const QUrl& root, bool includeHidden, QStringList* unreadable = nullptr);

// Whether a walk of `folder` that found nothing is to be distrusted: the
// inventory's walk (same root, same hidden rule) finds no item, and yet the
// folder's own listing fails or holds something (a hidden item aside, unless
// `includeHidden`). An empty folder that can be read answers false. The
// mirror asks this of the folder that sends before it trashes anything on
// the other side: an unreadable one would pass for empty. Reads metadata
// only; stops at the first item found.
bool looksUnreadable(const QUrl& folder, bool includeHidden);

struct FolderStamp {
    qint64 bytes = 0;                // the regular files below it, hidden ones included
    std::optional<qint64> modified;  // the newest of their and their links' dates
};

// The size and date of a folder tree taken as one file: the regular files
// below it summed, and the newest date among its regular files and links
// (a link's own date); without any, the folder's own date. Total 0 for a
// folder that cannot be read.
FolderStamp folderStamp(const QUrl& folder);

} // namespace tarnwick::FolderCompare
