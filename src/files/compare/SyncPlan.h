#pragma once

#include "files/compare/ComparedPair.h"
#include "files/compare/SyncAction.h"
#include "files/compare/SyncDirection.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

// The steps that make one compared folder like the other, or both alike,
// for the sync run to carry out in order. Cautious by design: nothing is
// written through a link, a file never replaces a folder nor a folder a
// file, two different files of one date are never ranked, and nothing is
// trashed that an unreadable folder may hide on the other side; each such
// case is a skip with a note that says why. Reads only the link status of
// folders on the receiving side; any thread.
namespace tarnwick::FolderCompare {

// The notes of skips, in English (shown translated).
inline constexpr const char* kFileAndFolderNote = "a file on one side and a folder on the other — decide by hand";
inline constexpr const char* kLinkNote =
    "the folder on the other side is a link to somewhere else — nothing is written through links";
inline constexpr const char* kSameDateNote = "same date but different content — neither is newer, decide by hand";
inline constexpr const char* kUnreadableNote =
    "this folder could not be read — nothing inside it is moved to the Trash";

// The plan for the pair's entries in `direction`: copies first (folders
// that nothing in the list lies below, then files, in entry order), then
// trashes, then skips in the order they arose. `mirror` adds, for the two
// one-way directions, trashes of what only the receiving side holds (the
// topmost such item only). A path where one side has a file and the other a
// folder gets a skip with the file-and-folder note, whichever side holds
// the folder, and nothing is planned below it; a copy whose destination
// passes through a link gets a skip with the link note; two-way, different
// files of dates less than 1.5 s apart get a skip with the same-date note,
// and otherwise the newer one is copied over the older. One-way, a
// different file is copied whatever its dates, and overwritesNewer says so.
// Nothing at or below a folder the pair lists as unreadable is trashed: a
// skip with the unreadable note stands in its place. Never fails.
QList<Action> plan(const ComparedPair& pair, SyncDirection direction, bool mirror);

// Whether `relPath` is one of `folders` or lies below one of them. The
// folders are in composed form (NFC); `relPath` is composed before the test.
bool isInside(const QString& relPath, const QSet<QString>& folders);

// Whether a folder between `root` and `target` (neither of them included) is
// a symbolic link. The target is taken below the root as written or, failing
// that, below the root with its links resolved; a target below neither is
// not reached through a link of the root's. A folder whose status cannot be
// read is no link.
bool passesThroughLink(const QUrl& target, const QUrl& root);
// The same for native paths already standardized.
bool passesThroughLink(const QByteArray& target, const QByteArray& root);

} // namespace tarnwick::FolderCompare
