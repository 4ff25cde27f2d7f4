/*
 * Pairs a list of items with a shared vector of positions, one per item row, and leaves the list
 * itself in its own order. The constructors make the vector, itemRowsAt picks from it or passes it
 * on, and equality tries the shared data before it reads items. Row indexes count the optional
 * leading row and positions do not, so the two differ by one when it is there.
 */
#include "core/listing/DisplayRows.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tarnwick {

namespace {

// positions() returns a reference, so rows that hold no vector need an empty one that outlives the
// call.
const std::vector<qsizetype> kNoPositions;

} // namespace

DisplayRows::DisplayRows(QList<FileItem> items)
    : items_(std::move(items))
{
    std::vector<qsizetype> positions(size_t(items_.size()));
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    positions_ = std::make_shared<const std::vector<qsizetype>>(std::move(positions));
}

DisplayRows::DisplayRows(std::optional<FileItem> leading, QList<FileItem> items,
                         std::vector<qsizetype> positions)
    : leading_(std::move(leading))
    , items_(std::move(items))
    , positions_(std::make_shared<const std::vector<qsizetype>>(std::move(positions)))
{
}

std::vector<const FileItem*> DisplayRows::itemAddresses() const
{
    std::vector<const FileItem*> addresses;
    addresses.reserve(size_t(size()));
    for (const FileItem& item : *this)
        addresses.push_back(&item);
    return addresses;
}

const std::vector<qsizetype>& DisplayRows::positions() const
{
    return positions_ ? *positions_ : kNoPositions;
}

DisplayRows DisplayRows::itemRowsAt(const std::vector<qsizetype>& rows) const
{
    const qsizetype offset = leading_ ? 1 : 0;
    // Skips only the front of the list, so with a leading row its index 0 must come before the
    // others. Row 3 then reads positions()[2].
    const auto first = std::ranges::find_if(rows, [&](qsizetype row) { return row >= offset; });
    DisplayRows picked;
    picked.items_ = items_;
    // An equal count is taken for every item row in order, which holds for ascending indexes
    // without repeats, as rowsWhere gives them.
    if (rows.end() - first == qsizetype(positions().size())) {
        picked.positions_ = positions_;
        return picked;
    }
    std::vector<qsizetype> at;
    at.reserve(size_t(rows.end() - first));
    const std::vector<qsizetype>& shownAt = positions();
    for (auto row = first; row != rows.end(); ++row)
        at.push_back(shownAt[size_t(*row - offset)]);
    picked.positions_ = std::make_shared<const std::vector<qsizetype>>(std::move(at));
    return picked;
}

bool DisplayRows::sharesRowsWith(const DisplayRows& other) const
{
    return size() == other.size() && items_.isSharedWith(other.items_) && leading_ == other.leading_
           && (positions_ == other.positions_ || positions() == other.positions());
}

bool DisplayRows::operator==(const DisplayRows& other) const
{
    if (size() != other.size())
        return false;
    return sharesRowsWith(other) || std::equal(begin(), end(), other.begin());
}

QList<FileItem> DisplayRows::takeItems()
{
    // Without this reset, size() would go on counting rows of a list that is gone.
    positions_.reset();
    leading_.reset();
    return std::exchange(items_, {});
}

} // namespace tarnwick
