#include "core/panes/PreparedDisplay.h"

#include "core/listing/ListingJob.h"

namespace tarnwick {

PreparedDisplay PreparedDisplay::make(const QList<FileItem>& items,
                                      const DisplayList::Options& options,
                                      const QSet<QUrl>& selection, qint64 selectionRevision)
{
    SortedItems sorted = DisplayList::sorted(items, options.sortOrder, options.foldersFirst);
    DisplayList list(sorted, options);
    std::optional<QSet<QUrl>> kept;
    if (!selection.isEmpty()) {
        if (QSet<QUrl> shown = list.shownOf(selection); shown != selection)
            kept = std::move(shown);
    }
    return PreparedDisplay{options, std::move(sorted), std::move(list), selectionRevision,
                           std::move(kept), {}, false};
}

bool PreparedDisplay::differ(const QList<FileItem>& listed, const QList<FileItem>& items,
                             const std::optional<PreparedDisplay>& prepared)
{
    if (prepared && prepared->comparedWith.isSharedWith(items))
        return !prepared->sameItems;
    return listed != items;
}

void PreparedDisplay::release()
{
    ListingJob::release(sorted.takeItems());
    ListingJob::release(list.rows.takeItems());
    ListingJob::release(std::move(comparedWith));
}

} // namespace tarnwick
