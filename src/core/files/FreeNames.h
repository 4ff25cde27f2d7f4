#pragma once

#include <QUrl>

// The two ways of finding a name that is not taken yet in an item's folder.
// Both look at the disk itself, so a volume that folds letter case sees
// "A.txt" as taken by "a.txt" and a case-sensitive one does not. Any
// directory entry takes its name, a symbolic link to nothing included. They never
// fail, touch no shared state and may run on any thread. A free name is only
// free at the moment it was looked at: whoever creates the item must do so
// with a call that fails when the name has been taken since.
namespace tarnwick::FileOps {

// The copy rule, for duplicates, new folders and files, archives and
// aliases: "Report.pdf" is kept when nothing is there, else becomes
// "Report copy.pdf", then "Report copy 2.pdf", "Report copy 3.pdf" and so
// on. Only the last extension stands apart ("archive.tar copy.gz"); a name
// without one gets no dot ("Photos copy 2").
QUrl duplicateURL(const QUrl& url);

// The numbered rule, for "keep both": "photo.jpg" is kept when nothing is
// there, else becomes "photo 2.jpg", then "photo 3.jpg" and so on. With
// `splitExtension` the name is split by splitName, so a ".tar" pair stays
// together ("archive 2.tar.gz"); without it the number ends the whole name
// ("Old.Projects 2").
QUrl numberedURL(const QUrl& url, bool splitExtension);

} // namespace tarnwick::FileOps
