#include "core/listing/DisplayList.h"

#include "core/listing/CollapsedSequences.h"
#include "platform/text/Localization.h"
#include "platform/text/TextFolding.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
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

// Runs `work(first, last)` over blocks of `count` positions, on the pool
// when the list is big enough to gain by it: each test of a keystroke's
// filter reads an item that may be anywhere in memory.
template <typename Work>
void inBlocks(qsizetype count, Work work)
{
    constexpr qsizetype kBlock = 4'096;
    if (count < 4 * kBlock) {
        work(0, count);
        return;
    }
    std::vector<qsizetype> blocks;
    for (qsizetype first = 0; first < count; first += kBlock)
        blocks.push_back(first);
    QtConcurrent::blockingMap(blocks, [&](qsizetype first) { work(first, std::min(first + kBlock, count)); });
}

} // namespace

SortedItems DisplayList::sorted(const QList<FileItem>& items,
                                const QList<SortDescriptor>& sortOrder, bool foldersFirst)
{
    std::vector<qsizetype> order = sortedPositions(items, sortOrder);
    if (foldersFirst) {
        // Three groups: a stable counting sort, the groups read in listing
        // order so that the items are not visited at random.
        std::vector<char> groups(size_t(items.size()));
        std::array<qsizetype, 3> starts{};
        for (qsizetype at = 0; at < items.size(); ++at) {
            groups[size_t(at)] = char(group(items[at]));
            ++starts[size_t(groups[size_t(at)])];
        }
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), qsizetype(0));
        std::vector<qsizetype> grouped(order.size());
        for (const qsizetype at : order)
            grouped[size_t(starts[size_t(groups[size_t(at)])]++)] = at;
        order = std::move(grouped);
    }
    return SortedItems(items, std::move(order));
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

DisplayList::DisplayList(const SortedItems& sortedItems, const Options& options)
{
    // The rows share the items of the sorted listing (or of the collapsed
    // rows), whatever the filters drop.
    const SortedItems* source = &sortedItems;
    bool hiddenDropped = options.showHidden;
    SortedItems collapsedRows;
    if (options.collapseSequences) {
        QList<FileItem> visible;
        for (const FileItem& item : sortedItems.inOrder()) {
            if (options.showHidden || !item.isHidden)
                visible.append(item);
        }
        CollapsedSequences collapsed(visible);
        if (collapsed.frames.isEmpty()) {
            collapsedRows = SortedItems(std::move(visible));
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
    // Items are tested in the listing's order, which reads them one after
    // the other in memory, and taken in the sort order.
    const QList<FileItem>& listed = source->items();
    std::vector<char> kept(size_t(listed.size()));
    inBlocks(listed.size(), [&](qsizetype first, qsizetype last) {
        for (qsizetype at = first; at < last; ++at) {
            const FileItem& item = listed[at];
            kept[size_t(at)] = (hiddenDropped || !item.isHidden) && passes(options.mediaFilter, item)
                && item.foldedName.contains(needle, item.name);
        }
    });
    std::vector<qsizetype> shown;
    shown.reserve(source->positions().size());
    for (const qsizetype at : source->positions()) {
        if (kept[size_t(at)])
            shown.push_back(at);
    }
    std::optional<FileItem> parent;
    if (options.parentLink)
        parent = parentRow(*options.parentLink);
    rows = DisplayRows(std::move(parent), listed, std::move(shown));
}

} // namespace tarnwick
