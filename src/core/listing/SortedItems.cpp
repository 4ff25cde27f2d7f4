/*
 * Keeps a list and a separate order over it, starting as 0, 1, 2 and so on when no order is given.
 */
#include "core/listing/SortedItems.h"

#include <numeric>
#include <utility>

namespace tarnwick {

SortedItems::SortedItems(QList<FileItem> items)
    : items_(std::move(items))
    , positions_(size_t(items_.size()))
{
    std::iota(positions_.begin(), positions_.end(), qsizetype(0));
}

SortedItems::SortedItems(QList<FileItem> items, std::vector<qsizetype> positions)
    : items_(std::move(items))
    , positions_(std::move(positions))
{
}

QList<FileItem> SortedItems::takeItems()
{
    // Positions left behind would point into a list that is now empty.
    positions_.clear();
    return std::exchange(items_, {});
}

} // namespace tarnwick
