/*
 * Holds a tab's listing state and announces its changes. Values derived from the rows are dropped
 * before the signal that makes them stale, and large lists that get replaced are handed to
 * ListingJob::release. The tab chooses what to store and in which order.
 */
#include "core/panes/TabListing.h"

#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"

#include <type_traits>
#include <utility>

namespace tarnwick {

void TabListing::setIsLoading(bool loading)
{
    storeObserved(this, isLoading_, loading, &TabListing::isLoadingChanged);
}

void TabListing::setErrorText(std::optional<QString> text)
{
    storeObserved(this, errorText_, std::move(text), &TabListing::errorTextChanged);
}

void TabListing::setCertificateAnchor(std::optional<QUrl> anchor)
{
    storeObserved(this, certificateAnchor_, std::move(anchor), &TabListing::certificateAnchorChanged);
}

void TabListing::setItems(QList<FileItem> items)
{
    // This second reference keeps the old list's data alive through the store, so the last one is
    // given up in release and not inside the assignment. QList shares its data, so the copy is
    // cheap.
    QList<FileItem> replaced = items_;
    if (storeObserved(this, items_, std::move(items), &TabListing::itemsChanged))
        ListingJob::release(std::move(replaced));
}

void TabListing::setDisplayItems(DisplayRows rows)
{
    // Forgotten before the new rows are announced, so whoever hears of them
    // reads values of the new rows.
    shadingValues.reset();
    DisplayRows replaced = displayItems_;
    if (storeObserved(this, displayItems_, std::move(rows), &TabListing::displayItemsChanged))
        ListingJob::release(replaced.takeItems());
}

void TabListing::setSortedItems(std::optional<SortedItems> items)
{
    // No signal is sent, as the sorted items are not observed; the exchange leaves the old ones in
    // hand for release.
    std::optional<SortedItems> replaced = std::exchange(sortedItems_, std::move(items));
    if (replaced)
        ListingJob::release(replaced->takeItems());
}

void TabListing::setFolderSizes(QHash<QUrl, qint64> sizes)
{
    // The size shading shows measured folder sizes, so its values go before listeners hear of the
    // new ones.
    shadingValues.reset();
    storeObserved(this, folderSizes_, std::move(sizes), &TabListing::folderSizesChanged);
}

void TabListing::setDropHover(QHash<QUrl, qint64> hover)
{
    storeObserved(this, dropHover_, std::move(hover), &TabListing::dropHoverChanged);
}

void TabListing::setWatcher(Watcher watcher)
{
    // The assignment destroys the watcher held until now, so listeners already see the new one.
    watcher_ = std::move(watcher);
    Q_EMIT watcherChanged();
}

bool TabListing::isWatching() const
{
    return std::visit(
        [](const auto& watcher) {
            // std::monostate has no isWatching(), so this must be decided at compile time. A
            // stored watcher pointer must not be null, as it is dereferenced unchecked.
            if constexpr (std::is_same_v<std::decay_t<decltype(watcher)>, std::monostate>)
                return false;
            else
                return watcher->isWatching();
        },
        watcher_);
}

} // namespace tarnwick
