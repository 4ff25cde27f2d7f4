// The half of TabModel that turns the listing into the rows on screen: the
// options that shape them and the rebuild they all end in.

#include "core/panes/TabModel.h"

#include "core/listing/DisplayList.h"
#include "core/listing/FolderSource.h"
#include "core/panes/ObservedField.h"

#include <algorithm>
#include <iterator>

namespace tarnwick {

void TabModel::setShowParentLink(bool show)
{
    if (storeObserved(this, showParentLink_, show, &TabModel::showParentLinkChanged))
        rebuildDisplayItems();
}

void TabModel::setSortOrder(QList<SortDescriptor> order)
{
    storeObserved(this, sortOrder_, std::move(order), &TabModel::sortOrderChanged);
    sortedItems_.reset();
    rebuildDisplayItems();
}

void TabModel::setShowHidden(bool show)
{
    if (storeObserved(this, showHidden_, show, &TabModel::showHiddenChanged))
        rebuildDisplayItems();
}

void TabModel::setCollapseSequences(bool collapse)
{
    if (storeObserved(this, collapseSequences_, collapse, &TabModel::collapseSequencesChanged))
        rebuildDisplayItems();
}

void TabModel::setFoldersFirst(bool first)
{
    if (storeObserved(this, foldersFirst_, first, &TabModel::foldersFirstChanged)) {
        sortedItems_.reset();
        rebuildDisplayItems();
    }
}

void TabModel::setMediaFilter(MediaFilter filter)
{
    if (storeObserved(this, mediaFilter_, filter, &TabModel::mediaFilterChanged))
        rebuildDisplayItems();
}

void TabModel::setFilter(const QString& text)
{
    if (storeObserved(this, filter_, text, &TabModel::filterChanged))
        rebuildDisplayItems();
}

QList<FileItem> TabModel::fileItems() const
{
    QList<FileItem> files;
    files.reserve(displayItems_.size());
    std::copy_if(displayItems_.cbegin(), displayItems_.cend(), std::back_inserter(files),
                 [](const FileItem& item) { return !item.isParentLink; });
    return files;
}

void TabModel::rebuildDisplayItems()
{
    if (!sortedItems_)
        sortedItems_ = DisplayList::sorted(items_, sortOrder_, foldersFirst_);
    // Archives and servers are listed as they are; the video view collapses
    // frames so that a rendered clip shows as one row.
    const bool collapse = (collapseSequences_ || mediaFilter_ == MediaFilter::video)
        && FolderSource::current()->place(url_) == FolderPlace::local;
    DisplayList list(*sortedItems_, {
        .sortOrder = sortOrder_,
        .foldersFirst = foldersFirst_,
        .showHidden = showHidden_,
        .collapseSequences = collapse,
        .mediaFilter = mediaFilter_,
        .filter = filter_,
        .parentLink = parentLinkURL(),
    });
    sequenceFrames_ = std::move(list.sequenceFrames);
    frameOwner_ = std::move(list.frameOwner);
    setDisplayItems(std::move(list.rows));
    cachedSelectedItems_.reset();
    cachedSelectedRows_.reset();
    rowFlags_.prune(displayItems_);

    if (!selection_.isEmpty()) {
        // A frame of a collapsed row is shown through its row.
        QSet<QUrl> kept;
        for (const FileItem& row : std::as_const(displayItems_)) {
            if (selection_.contains(row.url))
                kept.insert(row.url);
            if (const auto frames = sequenceFrames_.constFind(row.url);
                frames != sequenceFrames_.cend()) {
                for (const QUrl& frame : *frames) {
                    if (selection_.contains(frame))
                        kept.insert(frame);
                }
            }
        }
        if (kept != selection_)
            setSelection(std::move(kept));
    }
    if (const std::optional<QSet<QUrl>> completed = expandSequenceSelection(selection_))
        setSelection(*completed);
}

} // namespace tarnwick
