#pragma once

#include "files/compare/CompareEntry.h"
#include "files/compare/FolderInventory.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// Two folder trees compared item by item from their inventories
// (FolderInventory.h). Plain functions over values; any thread.
//
// Calling order: both inventories with the same `includeHidden`;
// `ignoresCase` of the left root, or else of the right one; then compare.
namespace tarnwick::FolderCompare {

struct CompareOptions {
    bool ignoresCase = false;      // match paths without regard to letter case
    QUrl leftRoot;                 // the roots, for the items the content check reads
    QUrl rightRoot;
    bool includeIdentical = false; // keep identical entries that were compared as asked
    bool checkContents = false;    // compare same-size files byte by byte
    std::function<bool(const QUrl&)> isDataless;                       // a cloud placeholder: never read
    std::function<void(qint64, qint64, const QString&)> progress;      // bytes done, total, relative path
    std::function<bool()> isCancelled;                                 // stop reading bytes
};

// Whether the volume holding the URL (links in its path resolved) folds
// letter case, as pathKey keys paths there; false when that cannot be told.
bool ignoresCase(const QUrl& url);

// The entries of two inventories, sorted by relPath in the localized
// standard order (digits by value), stably. Paths are matched in their
// canonically composed form (NFC), folded to one case when `ignoresCase`;
// a path that two items of one side match (and everything below it) is
// left out on both sides. One side only: onlyLeft or onlyRight. Both:
// a folder against a file differs; two folders are identical; files of
// different sizes differ; files of one size are identical when their dates
// lie less than 1.5 s apart, else they differ — unless the content check
// reads both (regular files now, neither dataless: else notCompared says
// why) and finds the same bytes (identical) or other bytes (differs). A
// cancelled check decides the rest by dates. Identical entries without a
// notCompared reason are dropped unless `includeIdentical`. Never fails.
QList<CompareEntry> compare(const Inventory& left, const Inventory& right, const CompareOptions& options);

} // namespace tarnwick::FolderCompare
