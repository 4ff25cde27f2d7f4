#include "core/listing/DisplayRows.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tarnwick {

namespace {

const std::vector<qsizetype> kNoPositions;

} // namespace

DisplayRows::DisplayRows(QList<FileItem> items)
    : items_(std::move(items))
{
    std::vector<qsizetype> positions(size_t(items_.size()));
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    positions_ = std::make_shared<const std::vector<qsizetype>>(std::move(positions));
    whole_ = true;
}

DisplayRows::DisplayRows(std::optional<FileItem> leading, QList<FileItem> items,
                         std::vector<qsizetype> positions)
    : leading_(std::move(leading))
    , items_(std::move(items))
    , positions_(std::make_shared<const std::vector<qsizetype>>(std::move(positions)))
{
    const std::vector<qsizetype>& at = *positions_;
    qsizetype next = 0;
    whole_ = qsizetype(at.size()) == items_.size()
        && std::ranges::all_of(at, [&](qsizetype position) { return position == next++; });
}

std::optional<QList<FileItem>> DisplayRows::wholeItemList() const
{
    if (!whole_)
        return std::nullopt;
    return items_;
}

const std::vector<qsizetype>& DisplayRows::positions() const
{
    return positions_ ? *positions_ : kNoPositions;
}

bool DisplayRows::operator==(const DisplayRows& other) const
{
    if (size() != other.size())
        return false;
    if (items_.isSharedWith(other.items_) && leading_ == other.leading_
        && (positions_ == other.positions_ || positions() == other.positions()))
        return true;
    return std::equal(begin(), end(), other.begin());
}

QList<FileItem> DisplayRows::takeItems()
{
    positions_.reset();
    leading_.reset();
    whole_ = false;
    return std::exchange(items_, {});
}

} // namespace tarnwick
