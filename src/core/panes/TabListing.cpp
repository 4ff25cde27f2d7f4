#include "core/panes/TabListing.h"

#include "core/panes/ObservedField.h"

#include <type_traits>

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
    storeObserved(this, items_, std::move(items), &TabListing::itemsChanged);
}

void TabListing::setDisplayItems(QList<FileItem> items)
{
    storeObserved(this, displayItems_, std::move(items), &TabListing::displayItemsChanged);
}

void TabListing::setFolderSizes(QHash<QUrl, qint64> sizes)
{
    storeObserved(this, folderSizes_, std::move(sizes), &TabListing::folderSizesChanged);
}

void TabListing::setDropHover(QHash<QUrl, qint64> hover)
{
    storeObserved(this, dropHover_, std::move(hover), &TabListing::dropHoverChanged);
}

void TabListing::setWatcher(Watcher watcher)
{
    watcher_ = std::move(watcher);
    Q_EMIT watcherChanged();
}

bool TabListing::isWatching() const
{
    return std::visit(
        [](const auto& watcher) {
            if constexpr (std::is_same_v<std::decay_t<decltype(watcher)>, std::monostate>)
                return false;
            else
                return watcher->isWatching();
        },
        watcher_);
}

} // namespace tarnwick
