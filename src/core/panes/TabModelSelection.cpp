// The half of TabModel that keeps the selection: its bookkeeping, the
// table's reports, collapsed sequences selected whole, and the cached reads.

#include "core/panes/TabModel.h"

#include "core/panes/ObservedField.h"

namespace tarnwick {

void TabModel::setSelection(QSet<QUrl> selection)
{
    const QSet<QUrl> previous = selection_;
    storeObserved(this, selection_, std::move(selection), &TabModel::selectionChanged);
    selectionDidChange(previous);
}

void TabModel::selectionDidChange(const QSet<QUrl>& previous)
{
    if (!selectionIsExpanded_) {
        if (std::optional<QSet<QUrl>> completed = expandSequenceSelection(selection_)) {
            selectionIsExpanded_ = true;
            setSelection(std::move(*completed));
            selectionIsExpanded_ = false;
        }
    }
    cachedSelectedItems_.reset();
    cachedSelectedRows_.reset();
    rowFlags_.update(previous, selection_);
    selectionMirror_ = selection_;
    if (selectionFromTable_)
        return;
    ++selectionEpoch_;
    Q_EMIT selectionEpochChanged();
}

void TabModel::setSelectionFromTable(QSet<QUrl> selection)
{
    if (std::optional<QSet<QUrl>> completed = expandSequenceSelection(selection))
        selection = std::move(*completed);
    if (selection == selectionMirror_)
        return;
    selectionFromTable_ = true;
    selectionIsExpanded_ = true;
    setSelection(std::move(selection));
    selectionFromTable_ = false;
    selectionIsExpanded_ = false;
}

std::optional<QSet<QUrl>> TabModel::expandSequenceSelection(const QSet<QUrl>& selection) const
{
    if (frameOwner_.isEmpty() || selection.isEmpty())
        return std::nullopt;
    QHash<QUrl, qsizetype> selectedFrames; // by collapsed row
    for (const QUrl& url : selection) {
        if (const auto row = frameOwner_.constFind(url); row != frameOwner_.cend())
            ++selectedFrames[*row];
    }
    QSet<QUrl> completed = selection;
    bool added = false;
    for (auto row = selectedFrames.cbegin(); row != selectedFrames.cend(); ++row) {
        const auto frames = sequenceFrames_.constFind(row.key());
        if (frames == sequenceFrames_.cend() || row.value() == frames->size())
            continue;
        for (const QUrl& frame : *frames)
            completed.insert(frame);
        added = true;
    }
    if (!added)
        return std::nullopt;
    return completed;
}

QList<FileItem> TabModel::selectedItems() const
{
    if (!cachedSelectedItems_) {
        QList<FileItem> selected;
        if (!selection_.isEmpty()) {
            for (const FileItem& item : displayItems_) {
                if (!item.isParentLink && selection_.contains(item.url))
                    selected.append(item);
            }
        }
        cachedSelectedItems_ = std::move(selected);
    }
    return *cachedSelectedItems_;
}

QSet<QUrl> TabModel::selectedURLs() const
{
    QSet<QUrl> urls = selection_;
    if (const std::optional<QUrl> parent = parentLinkURL())
        urls.remove(*parent);
    return urls;
}

QSet<qint64> TabModel::selectedRows() const
{
    if (!cachedSelectedRows_) {
        QSet<qint64> rows;
        for (qsizetype row = 0; row < displayItems_.size(); ++row) {
            if (selection_.contains(displayItems_[row].url))
                rows.insert(row);
        }
        cachedSelectedRows_ = std::move(rows);
    }
    return *cachedSelectedRows_;
}

void TabModel::selectWhenLoaded(const QString& name)
{
    setPendingSelectionNames(QSet<QString>{name});
    setPendingTop(false);
    applyPendingSelection();
}

void TabModel::setDropHover(QHash<QUrl, qint64> hover)
{
    storeObserved(this, dropHover_, std::move(hover), &TabModel::dropHoverChanged);
}

std::optional<QUrl> TabModel::hoveredDropFolder() const
{
    for (auto entry = dropHover_.cbegin(); entry != dropHover_.cend(); ++entry) {
        if (entry.value() > 0)
            return entry.key();
    }
    return std::nullopt;
}

} // namespace tarnwick
