#pragma once

#include "core/files/FileItem.h"
#include "core/files/FileItemSort.h"

#include <QString>
#include <QUrl>

#include <optional>

// What each column of the table file list shows for an item and what it
// sorts by. Quick values come from the item itself; slow values ask the
// file system and run off the main thread, served from one process-wide
// cache keyed by column, path and modification time. "—" stands for a value
// that is missing or cannot be read.
namespace tarnwick {

// The value of a quick column ("kind", "ext", "comment", "created", "added",
// "path", "parent", "tags"); none for slow and unknown columns.
std::optional<QString> columnText(const QString& column, const FileItem& item);

// The value of a slow column: "opened" (the desktop's recently-used list),
// "owner", "group", "access" (of the entry itself, links not followed) and
// "version" (a package's Info.plist). Blocking; any thread; "—" when there
// is nothing to show.
QString slowColumnText(const QString& column, const QUrl& url, bool isPackage);

// The slow-value cache: one map for the process under one lock. A store
// made while it holds more than kColumnCacheCapacity entries empties it first.
inline constexpr qsizetype kColumnCacheCapacity = 50'000;
std::optional<QString> cachedColumnText(const QString& column, const FileItem& item);
void cacheColumnText(const QString& text, const QString& column, const FileItem& item);

// "rwxr-xr-x": the nine lowest permission bits.
QString permissionText(unsigned int mode);

// The sort order of a column; none for a column that cannot sort.
std::optional<SortDescriptor> sortComparator(const QString& column, bool ascending);
// The column whose sort order compares the descriptor's key; none when no
// column sorts by it.
std::optional<QString> columnID(const SortDescriptor& descriptor);

} // namespace tarnwick
