#include "core/listing/DisplayList.h"

#include "core/listing/CollapsedSequences.h"
#include "platform/text/Localization.h"
#include "platform/text/TextFolding.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

namespace tarnwick {
namespace {

// Folders, then packages, then everything else.
int group(const FileItem& item)
{
    if (item.isPackage)
        return 1;
    return item.isDirectory ? 0 : 2;
}

// Only spaces and tabs are trimmed: a line break typed into the filter is
// part of what is looked for.
QStringView trimmedFilter(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

QList<FileItem> DisplayList::sorted(const QList<FileItem>& items,
                                    const QList<SortDescriptor>& sortOrder, bool foldersFirst)
{
    // The order is found on positions, so that each item is copied once.
    std::vector<qsizetype> order = sortedPositions(items, sortOrder);
    const FileItem* const listed = items.constData();
    if (foldersFirst) {
        std::stable_sort(order.begin(), order.end(), [&](qsizetype first, qsizetype second) {
            return group(listed[first]) < group(listed[second]);
        });
    }
    QList<FileItem> sorted;
    sorted.reserve(items.size());
    for (const qsizetype at : order)
        sorted.append(listed[at]);
    return sorted;
}

QSet<QUrl> DisplayList::shownOf(const QSet<QUrl>& selected) const
{
    QSet<QUrl> kept;
    for (const FileItem& row : rows) {
        if (selected.contains(row.url))
            kept.insert(row.url);
        if (const auto frames = sequenceFrames.constFind(row.url); frames != sequenceFrames.cend()) {
            for (const QUrl& frame : *frames) {
                if (selected.contains(frame))
                    kept.insert(frame);
            }
        }
    }
    return kept;
}

bool DisplayList::passes(MediaFilter filter, const FileItem& item)
{
    const bool plainFolder = item.isDirectory && !item.isPackage;
    switch (filter) {
    case MediaFilter::none: return true;
    case MediaFilter::images: return item.isImage || plainFolder;
    case MediaFilter::video: return item.isVideo || item.sequence.has_value() || plainFolder;
    case MediaFilter::documents: return item.isDocument || plainFolder;
    }
    Q_UNREACHABLE();
}

FileItem DisplayList::parentRow(const QUrl& parent)
{
    FileItem row;
    row.url = parent;
    row.name = QStringLiteral("..");
    row.isDirectory = true;
    row.kind = localized(QStringLiteral("Parent folder"));
    row.isParentLink = true;
    return row;
}

DisplayList::DisplayList(const QList<FileItem>& sortedItems, const Options& options)
{
    // Items are copied once, into the rows; the sorted list is shared, not
    // detached, whatever the filters drop.
    const QList<FileItem>* source = &sortedItems;
    bool hiddenDropped = options.showHidden;
    QList<FileItem> collapsedRows;
    if (options.collapseSequences) {
        QList<FileItem> visible;
        if (options.showHidden) {
            visible = sortedItems;
        } else {
            std::copy_if(sortedItems.cbegin(), sortedItems.cend(), std::back_inserter(visible),
                         [](const FileItem& item) { return !item.isHidden; });
        }
        CollapsedSequences collapsed(visible);
        if (collapsed.frames.isEmpty()) {
            collapsedRows = std::move(visible);
        } else {
            // Summary rows are named and dated anew, so they sort anew.
            collapsedRows = sorted(collapsed.rows, options.sortOrder, options.foldersFirst);
            sequenceFrames = std::move(collapsed.frames);
            frameOwner = std::move(collapsed.owner);
        }
        source = &collapsedRows;
        hiddenDropped = true;
    }

    const FoldedNeedle needle(trimmedFilter(options.filter));
    if (options.parentLink)
        rows.append(parentRow(*options.parentLink));
    for (const FileItem& item : *source) {
        if ((hiddenDropped || !item.isHidden) && passes(options.mediaFilter, item)
            && item.foldedName.contains(needle, item.name))
            rows.append(item);
    }
}

} // namespace tarnwick
