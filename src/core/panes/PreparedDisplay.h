#pragma once

#include "core/files/FileItem.h"
#include "core/listing/DisplayList.h"
#include "core/panes/SelectionTotals.h"

#include <QList>
#include <QSet>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

// A tab's rows for a new listing, worked out on the listing thread from the
// display options and the selection the tab had when the listing started:
// the items sorted, the display list, and what the selection keeps of what
// it had. The tab stores them as they are while the options and the
// selection are still those; else it works them out anew. Pure; any thread.
struct PreparedDisplay {
    DisplayList::Options options; // what the rows were made for
    SortedItems sorted;
    DisplayList list;
    qint64 selectionRevision = 0;         // of the selection they were made from
    std::optional<QSet<QUrl>> selection;  // what it keeps; none: all of it
    // Where the kept selection's rows are and their figures, so that a
    // refresh with every row of a big folder selected finds them here
    // rather than on the main thread.
    SelectionTotals::Walked selected;
    // The rows' index by URL and every row as a selection (Select All).
    std::shared_ptr<const SelectionTotals::Lookup> lookup;
    // The items the tab had when the listing started, and whether the
    // listing holds exactly those: a refresh that finds nothing new need not
    // compare a big folder's items on the main thread.
    QList<FileItem> comparedWith;
    bool sameItems = false;

    // The rows of `items` for `options`, and what `selection` (at revision
    // `selectionRevision`) keeps of them.
    static PreparedDisplay make(const QList<FileItem>& items, const DisplayList::Options& options,
                                const QSet<QUrl>& selection, qint64 selectionRevision);

    // Whether `items` differ from `listed`, answered from the comparison
    // made beside the listing while `items` are still those it compared with.
    static bool differ(const QList<FileItem>& listed, const QList<FileItem>& items,
                       const std::optional<PreparedDisplay>& prepared);

    // Lets go of the lists it holds off the main thread (ListingJob::release).
    void release();
};

} // namespace tarnwick
