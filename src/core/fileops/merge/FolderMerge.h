#pragma once

#include <QList>
#include <QUrl>

// What merging one folder tree into another of the same name does, worked
// out without touching the disk: the receiving folders to create, the items
// to copy (and which of them replace something), and how many existing items
// stay as they are. The copy and move batch carries the plan out
// (FileOps::mergeFolder). Nothing here keeps state; every call reads the
// disk on the calling thread and never fails.
namespace tarnwick::FolderMerge {

// How an item that exists on both sides is treated (two real folders are
// merged in turn whatever the mode).
enum class Mode {
    merge,   // it stays untouched and is counted as kept
    update,  // it is replaced when the incoming item is newer, else kept
    askEach, // it is planned for replacement; the run asks about each one
};

// One copy of the plan.
struct Step {
    QUrl from;             // the incoming item: a file, package, link, or a folder meeting a non-folder
    QUrl to;               // its place in the receiving tree
    bool replaces = false; // something is at `to` and is to be replaced

    bool operator==(const Step&) const = default;
};

struct Plan {
    QList<QUrl> folders; // receiving folders to create, parents before children
    QList<Step> steps;   // copies, in walk order
    qint64 kept = 0;     // existing receiving items left untouched

    bool operator==(const Plan&) const = default;
};

// Adds the merge of the folder `from` into the folder `into` to `plan`:
// entries in plain character order of their composed names, depth first,
// ".DS_Store" never; a source folder that cannot be listed counts as empty.
void collect(const QUrl& from, const QUrl& into, Mode mode, Plan& plan);

// A directory that is neither a package nor a symbolic link; false when
// nothing can be read there.
bool isRealFolder(const QUrl& url);

// True when `incoming` was modified at least 2 seconds after `existing`, or
// when the date of `existing` cannot be read; false when the date of
// `incoming` cannot be read.
bool isNewer(const QUrl& incoming, const QUrl& existing);

} // namespace tarnwick::FolderMerge
