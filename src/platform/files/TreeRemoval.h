#pragma once

#include <QByteArray>

#include <sys/stat.h>

#include <functional>

// Deleting a tree by descriptor, behind every deletion of a folder with its
// contents (removeTree) and behind shredding; it walks with walkFolders
// (FolderWalk.h). Each folder is opened from the one above it (openat with
// O_NOFOLLOW | O_DIRECTORY), each entry is looked at (fstatat) and deleted
// (unlinkat) through the descriptor of its folder, never by a path: an entry
// swapped for a symbolic link while the walk runs is deleted as the link it
// now is, and a folder swapped for one is neither entered nor followed (its
// unlinkat fails).
//
// Contract:
// - Paths are native byte strings (NativePath.h); only the top entry is
//   reached by its path, which may lead through links above it.
// - Children go before their folder; a folder's names are read in full
//   before any of them is deleted. A bounded number of folders is held
//   open however deep the tree: one let go is opened again on the way back
//   (through the folder below it, else by name) only when it is still the
//   same folder (device and inode), so one moved meanwhile may be emptied
//   where it went, but another folder or a link in its place is never
//   entered or emptied. A folder that cannot be got back so is left with
//   what remains in it, and the folders above it stay; it is told of
//   through `failed` (ESTALE when another folder took its place, ENOTDIR
//   when a link did).
// - Each deletion consults the FileSystemFaults installed by a test
//   (Call::remove, with the entry's path).
// - Nothing keeps state; any thread.
namespace tarnwick {

// One entry the removal reached, shown before it is deleted; valid during
// the call only.
struct EntryToRemove {
    int folder;                 // descriptor of the folder that holds it
    const char* name;           // its name in that folder
    const QByteArray& path;     // the path it was reached by, for messages
    const struct stat& status;  // as fstatat saw it, a link not followed
};

struct TreeRemoval {
    // Shown every entry that is not a folder just before it is deleted;
    // false keeps it (the hook has said why), and the folders above it stay.
    std::function<bool(const EntryToRemove&)> beforeDeleting;
    // Told each entry that could not be looked at, opened, read or deleted,
    // with the error number; true goes on with the rest (the folders above
    // it then stay without a word), false ends the removal there. Without
    // it the removal ends at the first failure.
    std::function<bool(const QByteArray& path, int error)> failed;
};

// Deletes the entry at `path` and, for a folder, everything below it.
// Answers the first error number met, 0 when none was (an entry kept by
// beforeDeleting is no error); what was deleted before a failure stays
// deleted.
int removeTree(const QByteArray& path, const TreeRemoval& removal);

} // namespace tarnwick
