/*
 * Does the costly work for a tab's new rows ahead of time: sorting, building the display list,
 * finding the selected rows and indexing rows by URL. The same type later answers whether a
 * listing changed anything, and hands its large containers to ListingJob for release.
 */
#include "core/panes/PreparedDisplay.h"

#include "core/listing/ListingJob.h"

#include <utility>

namespace tarnwick {

PreparedDisplay PreparedDisplay::make(const QList<FileItem>& items,
                                      const DisplayList::Options& options,
                                      const QSet<QUrl>& selection, qint64 selectionRevision)
{
    SortedItems sorted = DisplayList::sorted(items, options.sortOrder, options.foldersFirst);
    DisplayList list(sorted, options);
    std::optional<QSet<QUrl>> kept;
    SelectionTotals::Walked selected;
    if (!selection.isEmpty()) {
        // The set is stored only when some selected URL has no row; none then means the selection
        // stays whole.
        if (QSet<QUrl> shown = list.shownOf(selection); shown != selection)
            kept = std::move(shown);
        // What the kept set drops are URLs no row holds, so the rows and the
        // figures are those of the selection too.
        selected = SelectionTotals::walked(list.rows, selection);
    }
    std::shared_ptr<const SelectionTotals::Lookup> lookup = SelectionTotals::lookup(list.rows);
    // The last two members, comparedWith and sameItems, start empty and false; make does no
    // comparison.
    return PreparedDisplay{options,         std::move(sorted),   std::move(list), selectionRevision,
                           std::move(kept), std::move(selected), std::move(lookup), {}, false};
}

bool PreparedDisplay::differ(const QList<FileItem>& listed, const QList<FileItem>& items,
                             const std::optional<PreparedDisplay>& prepared)
{
    // Sharing is checked by storage, not by content, so this costs the same for a folder of any
    // size. Lists that no longer share storage are compared in full below.
    if (prepared && prepared->comparedWith.isSharedWith(items))
        return !prepared->sameItems;
    return listed != items;
}

void PreparedDisplay::release()
{
    ListingJob::release(sorted.takeItems());
    ListingJob::release(list.rows.takeItems());
    ListingJob::release(std::move(comparedWith));
    // The size is read before the exchange sets lookup to null.
    const qsizetype indexed = lookup ? lookup->rowOf.size() : 0;
    ListingJob::release(std::exchange(lookup, nullptr), indexed);
}

} // namespace tarnwick
