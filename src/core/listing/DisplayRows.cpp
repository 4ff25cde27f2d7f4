#include "core/listing/DisplayRows.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tarnwick {

DisplayRows::DisplayRows(QList<FileItem> items)
    : items_(std::move(items))
    , positions_(size_t(items_.size()))
{
    std::iota(positions_.begin(), positions_.end(), qsizetype(0));
}

DisplayRows::DisplayRows(std::optional<FileItem> leading, QList<FileItem> items,
                         std::vector<qsizetype> positions)
    : leading_(std::move(leading))
    , items_(std::move(items))
    , positions_(std::move(positions))
{
}

bool DisplayRows::operator==(const DisplayRows& other) const
{
    if (size() != other.size())
        return false;
    if (items_.isSharedWith(other.items_) && positions_ == other.positions_ && leading_ == other.leading_)
        return true;
    return std::equal(begin(), end(), other.begin());
}

QList<FileItem> DisplayRows::takeItems()
{
    positions_.clear();
    leading_.reset();
    return std::exchange(items_, {});
}

} // namespace tarnwick
