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
    listing_.sortedItems.reset();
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
        listing_.sortedItems.reset();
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
    const QList<FileItem>& rows = displayItems();
    files.reserve(rows.size());
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(files),
                 [](const FileItem& item) { return !item.isParentLink; });
    return files;
}

void TabModel::rebuildDisplayItems()
{
    if (!listing_.sortedItems)
        listing_.sortedItems = DisplayList::sorted(items(), sortOrder(), foldersFirst());
    // Archives and servers are listed as they are; the video view collapses
    // frames so that a rendered clip shows as one row.
    const bool collapse = (collapseSequences() || mediaFilter() == MediaFilter::video)
        && FolderSource::current()->place(url_) == FolderPlace::local;
    DisplayList list(*listing_.sortedItems, {
        .sortOrder = sortOrder(),
        .foldersFirst = foldersFirst(),
        .showHidden = showHidden(),
        .collapseSequences = collapse,
        .mediaFilter = mediaFilter(),
        .filter = filter(),
        .parentLink = parentLinkURL(),
    });
    listing_.sequenceFrames = std::move(list.sequenceFrames);
    listing_.frameOwner = std::move(list.frameOwner);
    listing_.setDisplayItems(std::move(list.rows));
    selection_.cachedSelectedItems.reset();
    selection_.cachedSelectedRows.reset();
    selection_.rowFlags.prune(displayItems());

    const QSet<QUrl>& selected = selection();
    if (!selected.isEmpty()) {
        // A frame of a collapsed row is shown through its row.
        QSet<QUrl> kept;
        for (const FileItem& row : displayItems()) {
            if (selected.contains(row.url))
                kept.insert(row.url);
            if (const auto frames = sequenceFrames().constFind(row.url);
                frames != sequenceFrames().cend()) {
                for (const QUrl& frame : *frames) {
                    if (selected.contains(frame))
                        kept.insert(frame);
                }
            }
        }
        if (kept != selected)
            setSelection(std::move(kept));
    }
    if (const std::optional<QSet<QUrl>> completed = expandSequenceSelection(selection()))
        setSelection(*completed);
}

} // namespace tarnwick
