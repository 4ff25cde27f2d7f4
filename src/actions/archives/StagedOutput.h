#pragma once

#include <QList>
#include <QUrl>

#include <utility>

// Moving what an engine wrote into a private staging folder over to the real
// destination. The move never removes anything the user already has there:
// a folder meets a folder by merging item by item, and every other clash
// (a file onto anything, a folder onto a file or a link) moves the staged
// item in under the next free name (Archive::uniqueURL). All blocking, on
// the calling thread.
namespace tarnwick::ArchiveEngines {

// A staged item that went in under a free name because its own was taken:
// the name it wanted and the one it got, so callers can say "Kept both".
using Renamed = std::pair<QUrl, QUrl>;

// Moves the staged items of `staging` into `destination` (made with its
// parents), dropping `levels` leading folder levels first: at each dropped
// level only child folders other than "__MACOSX" are carried down, loose
// files stay behind. "__MACOSX" items of the last level stay behind too.
// Throws PosixError for the first failure to make, read or move; what was
// moved stays moved. Returns the items that took a free name.
QList<Renamed> flatten(const QUrl& staging, const QUrl& destination, int levels);

// The child folders of `folder` other than "__MACOSX", in listing order; a
// link to a folder is not one. Empty when the folder cannot be read.
QList<QUrl> subfolders(const QUrl& folder);

// Moves `item` to `destination` as described above; returns the items that
// took a free name. Throws PosixError for the first failure.
QList<Renamed> merge(const QUrl& item, const QUrl& destination);

} // namespace tarnwick::ArchiveEngines
