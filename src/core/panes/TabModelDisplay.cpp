// The half of TabModel that turns the listing into the rows on screen: the
// options that shape them and the rebuild they all end in.

#include "core/panes/TabModel.h"

#include "core/listing/DisplayList.h"
#include "core/listing/FolderSource.h"

#include <algorithm>
#include <iterator>

namespace tarnwick {

void TabModel::setShowParentLink(bool show)
{
    if (options_.setShowParentLink(show))
        rebuildDisplayItems();
}

void TabModel::setSortOrder(QList<SortDescriptor> order)
{
    options_.setSortOrder(std::move(order));
    listing_.setSortedItems(std::nullopt);
    rebuildDisplayItems();
}

void TabModel::setShowHidden(bool show)
{
    if (options_.setShowHidden(show))
        rebuildDisplayItems();
}

void TabModel::setCollapseSequences(bool collapse)
{
    if (options_.setCollapseSequences(collapse))
        rebuildDisplayItems();
}

void TabModel::setFoldersFirst(bool first)
{
    if (options_.setFoldersFirst(first)) {
        listing_.setSortedItems(std::nullopt);
        rebuildDisplayItems();
    }
}

void TabModel::setMediaFilter(MediaFilter filter)
{
    if (options_.setMediaFilter(filter))
        rebuildDisplayItems();
}

void TabModel::setFilter(const QString& text)
{
    if (options_.setFilter(text))
        rebuildDisplayItems();
}

QList<FileItem> TabModel::fileItems() const
{
    QList<FileItem> files;
    const DisplayRows& rows = displayItems();
    files.reserve(rows.size());
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(files),
                 [](const FileItem& item) { return !item.isParentLink; });
    return files;
}

qsizetype TabModel::fileItemCount() const
{
    const DisplayRows& rows = displayItems();
    return rows.size() - (!rows.isEmpty() && rows.first().isParentLink ? 1 : 0);
}

DisplayList::Options TabModel::displayListOptions() const
{
    // Archives and servers are listed as they are; the video view collapses
    // frames so that a rendered clip shows as one row.
    const bool collapse = (collapseSequences() || mediaFilter() == MediaFilter::video)
        && FolderSource::current()->place(url_) == FolderPlace::local;
    return {
        .sortOrder = sortOrder(),
        .foldersFirst = foldersFirst(),
        .showHidden = showHidden(),
        .collapseSequences = collapse,
        .mediaFilter = mediaFilter(),
        .filter = filter(),
        .parentLink = parentLinkURL(),
    };
}

void TabModel::rebuildDisplayItems()
{
    if (!listing_.sortedItems())
        listing_.setSortedItems(DisplayList::sorted(items(), sortOrder(), foldersFirst()));
    showDisplayList(DisplayList(*listing_.sortedItems(), displayListOptions()), std::nullopt);
}

void TabModel::showDisplayList(DisplayList list, std::optional<QSet<QUrl>> kept,
                               std::optional<SelectionTotals::Walked> selected,
                               std::shared_ptr<const SelectionTotals::Lookup> lookup)
{
    // A frame of a collapsed row is shown through its row.
    if (!kept && !selection().isEmpty())
        kept = list.shownOf(selection());
    listing_.sequenceFrames = std::move(list.sequenceFrames);
    listing_.frameOwner = std::move(list.frameOwner);
    // Forgotten before the new rows are announced: a view that asks for the
    // selected items as it hears of them gets the new rows' items.
    selection_.forgetCachedRows();
    selection_.totals.forgetRows();
    selection_.totals.adopt(std::move(lookup));
    // The selection's rows and figures over the new rows, found beside the
    // listing, are the kept set's too: both are in place before anyone
    // hears of the rows.
    if (selected)
        selection_.totals.assign(selection(), selected->rows, selected->figures);
    listing_.setDisplayItems(std::move(list.rows));
    selection_.rowFlags.prune(displayItems());

    if (kept && *kept != selection()) {
        if (selected) {
            selection_.totals.assign(*kept, std::move(selected->rows), selected->figures);
            storeSelection(std::move(*kept));
        } else {
            setSelection(std::move(*kept));
        }
    }
    if (const std::optional<QSet<QUrl>> completed = expandSequenceSelection(selection()))
        setSelection(*completed);
}

} // namespace tarnwick
