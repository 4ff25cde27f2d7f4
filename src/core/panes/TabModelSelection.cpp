// The half of TabModel that keeps the selection: its bookkeeping, the
// table's reports, collapsed sequences selected whole, and the cached reads.

#include "core/panes/TabModel.h"

#include <algorithm>
#include <iterator>

namespace tarnwick {

void TabModel::setSelection(QSet<QUrl> selection)
{
    selection_.totals.update(displayItems(), selection_.selection(), selection);
    storeSelection(std::move(selection));
}

void TabModel::storeSelection(QSet<QUrl> selection)
{
    QSet<QUrl> previous = selection_.selection();
    // Whoever hears the change reads the new selection's items and rows.
    selection_.forgetCachedRows();
    selection_.setSelection(std::move(selection));
    selectionDidChange(previous);
    // Every row of a big folder selected is a set the main thread should not
    // spend a frame freeing.
    ListingJob::release(std::move(previous));
}

void TabModel::selectAll()
{
    // The rows a listing made come with every row as a selection, worked out
    // beside them.
    if (const SelectionTotals::Lookup* every = selection_.totals.madeLookup()) {
        selection_.totals.assign(every->everyRow, every->everyRowAt, every->everyRowFigures);
        storeSelection(every->everyRow);
        return;
    }
    selectRowsWhere([](const FileItem&) { return true; });
}

void TabModel::invertSelection()
{
    const QSet<QUrl>& selected = selection();
    selectRowsWhere([&](const FileItem& item) { return !selected.contains(item.url); });
}

void TabModel::selectRowsWhere(const std::function<bool(const FileItem&)>& chosen)
{
    // The rows are walked once, and what the bars and the table read of the
    // new selection is worked out on the way.
    const DisplayRows& rows = displayItems();
    QSet<QUrl> selected;
    selected.reserve(rows.size());
    std::vector<qsizetype> at;
    at.reserve(size_t(rows.size()));
    SelectionTotals::Figures figures;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const FileItem& item = rows[row];
        if (item.isParentLink || !chosen(item))
            continue;
        selected.insert(item.url);
        at.push_back(row);
        figures.add(item, 1);
    }
    selection_.totals.assign(selected, std::move(at), figures);
    storeSelection(std::move(selected));
}

void TabModel::selectionDidChange(const QSet<QUrl>& previous)
{
    if (!selection_.isExpanded) {
        if (std::optional<QSet<QUrl>> completed = expandSequenceSelection(selection())) {
            selection_.isExpanded = true;
            setSelection(std::move(*completed));
            selection_.isExpanded = false;
        }
    }
    selection_.rowFlags.update(previous, selection());
    selection_.mirror = selection();
    if (!selection_.fromTable)
        selection_.advanceEpoch();
}

void TabModel::setSelectionFromTable(QSet<QUrl> selection)
{
    if (std::optional<QSet<QUrl>> completed = expandSequenceSelection(selection))
        selection = std::move(*completed);
    if (selection == selection_.mirror)
        return;
    selection_.fromTable = true;
    selection_.isExpanded = true;
    setSelection(std::move(selection));
    selection_.fromTable = false;
    selection_.isExpanded = false;
}

void TabModel::setSelectedRowsFromTable(const std::vector<qsizetype>& rows)
{
    const DisplayRows& items = displayItems();
    const std::vector<qsizetype>& before = selectedRowIndexes();
    if (!frameOwner().isEmpty() || selection().size() != qsizetype(before.size())) {
        // The table knows rows, not frames or URLs gone from the rows: the
        // report is read as the set it names.
        QSet<QUrl> urls;
        urls.reserve(qsizetype(rows.size()));
        for (const qsizetype row : rows)
            urls.insert(items[row].url);
        setSelectionFromTable(std::move(urls));
        return;
    }
    std::vector<qsizetype> added;
    std::vector<qsizetype> removed;
    std::ranges::set_difference(rows, before, std::back_inserter(added));
    std::ranges::set_difference(before, rows, std::back_inserter(removed));
    // The table echoing the selection.
    if (added.empty() && removed.empty())
        return;
    // The copy shares the URLs; only the rows that changed are hashed.
    QSet<QUrl> next = selection();
    for (const qsizetype row : removed)
        next.remove(items[row].url);
    for (const qsizetype row : added)
        next.insert(items[row].url);
    selection_.totals.change(items, added, removed, next, rows);
    selection_.fromTable = true;
    selection_.isExpanded = true;
    storeSelection(std::move(next));
    selection_.fromTable = false;
    selection_.isExpanded = false;
}

std::optional<QSet<QUrl>> TabModel::expandSequenceSelection(const QSet<QUrl>& selection) const
{
    const QHash<QUrl, QUrl>& owners = frameOwner();
    if (owners.isEmpty() || selection.isEmpty())
        return std::nullopt;
    QHash<QUrl, qsizetype> selectedFrames; // by collapsed row
    for (const QUrl& url : selection) {
        if (const auto row = owners.constFind(url); row != owners.cend())
            ++selectedFrames[*row];
    }
    QSet<QUrl> completed = selection;
    bool added = false;
    for (auto row = selectedFrames.cbegin(); row != selectedFrames.cend(); ++row) {
        const auto frames = sequenceFrames().constFind(row.key());
        if (frames == sequenceFrames().cend() || row.value() == frames->size())
            continue;
        for (const QUrl& frame : *frames)
            completed.insert(frame);
        added = true;
    }
    if (!added)
        return std::nullopt;
    return completed;
}

const QList<FileItem> TabModel::selectedItems() const
{
    std::optional<QList<FileItem>>& cached = selection_.cachedSelectedItems;
    if (!cached) {
        QList<FileItem> selected;
        if (!selection().isEmpty()) {
            const std::vector<qsizetype>& rows = selectedRowIndexes();
            selected.reserve(qsizetype(rows.size()));
            for (const qsizetype row : rows) {
                if (!displayItems()[row].isParentLink)
                    selected.append(displayItems()[row]);
            }
        }
        cached = std::move(selected);
    }
    return *cached;
}

const std::vector<qsizetype>& TabModel::selectedRowIndexes() const
{
    return selection_.totals.rowsOf(displayItems(), selection());
}

const FileItem* TabModel::displayItem(const QUrl& url) const
{
    const std::optional<qsizetype> row = selection_.totals.rowOf(displayItems(), url);
    return row ? &displayItems()[*row] : nullptr;
}

SelectionTotals::Figures TabModel::selectionFigures() const
{
    return selection_.totals.figures(displayItems(), selection());
}

std::optional<QUrl> TabModel::soleSelectedRow() const
{
    const std::optional<QUrl> parent = parentLinkURL();
    const QHash<QUrl, QUrl>& owners = frameOwner();
    const DisplayRows& rows = displayItems();
    // Selected URLs that may be rows, two at a time: a collapsed row is
    // listed under its first frame's URL, its other frames are no rows.
    auto next = selection().cbegin();
    const auto nextCandidate = [&]() -> std::optional<QUrl> {
        for (; next != selection().cend(); ++next) {
            if (*next != parent && owners.value(*next, *next) == *next)
                return *next++;
        }
        return std::nullopt;
    };
    std::optional<QUrl> found;
    std::optional<QUrl> first = nextCandidate();
    while (first) {
        const std::optional<QUrl> second = nextCandidate();
        // The parent row is no item of the listing, so never a candidate.
        const bool firstIsRow = rows.anyItemRowWhere([&](const FileItem& item) { return item.url == *first; });
        const bool secondIsRow =
            second && rows.anyItemRowWhere([&](const FileItem& item) { return item.url == *second; });
        for (const auto& [candidate, isRow] : {std::pair{first, firstIsRow}, {second, secondIsRow}}) {
            if (!isRow)
                continue;
            if (found)
                return std::nullopt;
            found = candidate;
        }
        first = nextCandidate();
    }
    return found;
}

QSet<QUrl> TabModel::selectedURLs() const
{
    // Removing detaches even when nothing goes, which copies every URL of a
    // big selection: only a selected parent row is removed.
    QSet<QUrl> urls = selection();
    if (const std::optional<QUrl> parent = parentLinkURL(); parent && urls.contains(*parent))
        urls.remove(*parent);
    return urls;
}

bool TabModel::hasSelectedURLs() const
{
    const std::optional<QUrl> parent = parentLinkURL();
    return selection().size() > (parent && selection().contains(*parent) ? 1 : 0);
}

QSet<qint64> TabModel::selectedRows() const
{
    std::optional<QSet<qint64>>& cached = selection_.cachedSelectedRows;
    if (!cached) {
        const std::vector<qsizetype>& rows = selectedRowIndexes();
        cached = QSet<qint64>(rows.cbegin(), rows.cend());
    }
    return *cached;
}

void TabModel::selectWhenLoaded(const QString& name)
{
    setPendingSelectionNames(QSet<QString>{name});
    setPendingTop(false);
    applyPendingSelection();
}

std::optional<QUrl> TabModel::hoveredDropFolder() const
{
    const QHash<QUrl, qint64>& hover = dropHover();
    for (auto entry = hover.cbegin(); entry != hover.cend(); ++entry) {
        if (entry.value() > 0)
            return entry.key();
    }
    return std::nullopt;
}

} // namespace tarnwick
