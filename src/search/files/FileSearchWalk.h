#pragma once

#include "core/files/FileItem.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/PlaceholderTest.h"
#include "search/files/SearchQuery.h"
#include "search/files/SearchableText.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// One file search's walk over its start folders, off the main thread: every
// entry is tried against the query, and hits and progress go out in
// hand-overs.
namespace tarnwick::FileSearchWalk {

// What one hand-over carries.
struct HandOver {
    QList<FileItem> hits;    // the hits since the last hand-over, in walk order
    qint64 scanned = 0;      // entries enumerated so far
    QString folder;          // path text of the folder of the latest entry
    bool hitLimit = false;   // the walk ends here, having found kMostHits
};

inline constexpr qint64 kMostHits = 5000;
inline constexpr qsizetype kBatchHits = 40;      // hits pending that make a hand-over
inline constexpr qint64 kProgressEntries = 400;  // a hand-over every this many entries

// What the walk needs besides the query and its folders.
struct Context {
    PlaceholderTest dataless;   // files whose content is not on this computer
    TextTools tools;
    const CancelFlag* cancel = nullptr;
    // Called on the walk's thread, in walk order; each hand-over arrives in
    // the order given, which may be after the call returns.
    std::function<void(HandOver&&)> handOver;
    qint64 start = 0;           // the search's start, ms since 1970, for the age bound
};

// Walks the folders `roots` in order, by descriptor, holding few folders
// open. Each root's entries are visited below it (the root is no entry; a
// root that is a link is walked at its target, its entries named below the
// root as given); links are entries of their own and are never walked
// through. Left out, and not counted: hidden entries (the file model's
// rule) and all below hidden folders unless the query includes them. Not
// entered: subfolders unless the query includes them, packages unless it
// searches inside them. With two roots or more an entry met again is
// counted but not tried again. Unreadable folders and entries are passed
// over. The content of a file is read only when it passes every other
// test, is no folder, is at most maxContentScanBytes long and is on this
// computer. Returns when the walk is done, the hit limit reached (that
// hand-over is the last) or the cancel flag seen, checked before each root
// and each entry.
void walk(const SearchQuery& query, const QList<QUrl>& roots, const Context& context);

} // namespace tarnwick::FileSearchWalk
