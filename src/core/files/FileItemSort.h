#pragma once

#include "core/files/FileItem.h"

#include <QList>

#include <compare>
#include <functional>
#include <optional>
#include <vector>

// The order of a file list, as the columns the user clicked: a list of sort
// descriptors turned once into a chain of direct comparisons over the
// items' fields. Texts compare by localizedStandardCompare (case ignored,
// digit runs by value), numbers and dates by value.
namespace tarnwick {

// What a file list can be sorted by: fields of FileItem and its derived keys.
enum class FileItemKey {
    name,
    comment,
    size,
    dateModified,
    dateCreated,
    tagSortRank,
    kind,
    ext,
    dateAddedOrPast,  // dateAdded; an absent one is the oldest date there is
    path,             // the path of the item's URL
    folderPath,       // the path of the folder holding the item
    tagText,          // the tag names joined with ", "
};

// One sort key and its direction.
struct SortDescriptor {
    FileItemKey key = FileItemKey::name;
    bool ascending = true;

    bool operator==(const SortDescriptor&) const = default;
};

// Three-way comparison of two items: less when the first goes first.
using FileItemComparison = std::function<std::weak_ordering(const FileItem&, const FileItem&)>;
// Whether the first item goes before the second: a strict weak order.
using FileItemOrder = std::function<bool(const FileItem&, const FileItem&)>;

// The comparison for one descriptor, operands swapped when it is descending;
// none for a key this sort does not know (a value outside FileItemKey).
std::optional<FileItemComparison> fastComparison(const SortDescriptor& descriptor);

// The order of a whole descriptor list: the first comparison that tells the
// items apart decides; items equal under all of them go before neither.
// Descriptors without a comparison are dropped; when none is left, items
// are ordered by name, ascending. The predicate may run on any thread.
FileItemOrder sortComparator(const QList<SortDescriptor>& descriptors);

// The positions of `items` in the order sortComparator gives, equal items
// keeping their order. Each text column's texts are turned once per item
// into collation keys (names keep the keys their listing made), on the
// thread pool, and compared as bytes; a large list is sorted in blocks on
// the pool and merged. Safe to call from any thread, the pool's included.
std::vector<qsizetype> sortedPositions(const QList<FileItem>& items,
                                       const QList<SortDescriptor>& descriptors);

} // namespace tarnwick
