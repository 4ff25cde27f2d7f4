/*
 * Builds the predicate that sorts a file listing by several keys at once. sortComparator turns
 * each descriptor into a three-way comparison through fastComparison, which chooses plain or
 * localised text comparison by key. The predicate asks the comparisons in the order of the
 * descriptors, and the first that tells two items apart decides. Three-way results let it see a
 * tie, and so move on to the next key, with one call per key.
 */
#include "core/FileItemSort.h"

#include "platform/LocalizedStandardCompare.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarnwick {

namespace {

// Needs only operator< of the type, asked both ways round: 3 against 5 is less, 5 against 3 is
// greater, and when neither is smaller the two are equivalent.
template <typename T>
std::weak_ordering byValue(const T& first, const T& second)
{
    if (first < second)
        return std::weak_ordering::less;
    if (second < first)
        return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

template <typename Compare>
FileItemComparison directed(Compare compare, bool ascending)
{
    if (ascending)
        return compare;
    // Descending swaps the two items instead of reversing a sorted list, so ties remain ties and a
    // stable sort keeps their order in both directions. The comparison is captured by value
    // because the result outlives this call.
    return [compare](const FileItem& first, const FileItem& second) { return compare(second, first); };
}

// A key is a field (read in place) or a derived key (computed anew for
// every comparison).
template <typename Key>
FileItemComparison valueComparison(Key key, bool ascending)
{
    return directed([key](const FileItem& first, const FileItem& second) {
        return byValue(key(first), key(second));
    }, ascending);
}

// The text counterpart of valueComparison: the order comes from localizedStandardCompare, not from
// QString's operator<, which goes by code units.
template <typename Key>
FileItemComparison textComparison(Key key, bool ascending)
{
    return directed([key](const FileItem& first, const FileItem& second) {
        return localizedStandardCompare(key(first), key(second));
    }, ascending);
}

} // namespace

std::optional<FileItemComparison> fastComparison(const SortDescriptor& descriptor)
{
    const bool ascending = descriptor.ascending;
    // There is no default, so a compiler can warn when a new key lacks its case. A value that
    // matches none ends at the nullopt below.
    switch (descriptor.key) {
    case FileItemKey::name:
        // std::mem_fn accepts a pointer to a field or to a member function, so both kinds of key
        // are passed the same way.
        return textComparison(std::mem_fn(&FileItem::name), ascending);
    case FileItemKey::comment:
        return textComparison(std::mem_fn(&FileItem::comment), ascending);
    case FileItemKey::size:
        return valueComparison(std::mem_fn(&FileItem::size), ascending);
    case FileItemKey::dateModified:
        return valueComparison(std::mem_fn(&FileItem::dateModified), ascending);
    case FileItemKey::dateCreated:
        return valueComparison(std::mem_fn(&FileItem::dateCreated), ascending);
    case FileItemKey::tagSortRank:
        return valueComparison(std::mem_fn(&FileItem::tagSortRank), ascending);
    case FileItemKey::kind:
        return textComparison(std::mem_fn(&FileItem::kind), ascending);
    case FileItemKey::ext:
        return textComparison(std::mem_fn(&FileItem::ext), ascending);
    case FileItemKey::dateAddedOrPast:
        return valueComparison(std::mem_fn(&FileItem::dateAddedOrPast), ascending);
    case FileItemKey::path:
        return textComparison(std::mem_fn(&FileItem::path), ascending);
    case FileItemKey::folderPath:
        return textComparison(std::mem_fn(&FileItem::folderPath), ascending);
    case FileItemKey::tagText:
        return textComparison(std::mem_fn(&FileItem::tagText), ascending);
    }
    return std::nullopt;
}

FileItemOrder sortComparator(const QList<SortDescriptor>& descriptors)
{
    // Shared so that the copies a sort algorithm makes of the predicate
    // stay cheap.
    auto comparisons = std::make_shared<std::vector<FileItemComparison>>();
    for (const SortDescriptor& descriptor : descriptors) {
        // A descriptor without a comparison is skipped, and the others still count.
        if (auto comparison = fastComparison(descriptor))
            comparisons->push_back(std::move(*comparison));
    }

    // With no comparison at all every pair would tie, so the name, ascending, takes over. The
    // dereference holds because the name key has its case above.
    if (comparisons->empty())
        comparisons->push_back(*fastComparison({FileItemKey::name, true}));

    // The list becomes const here: the copies of the predicate share it, and none can change it.
    return [comparisons = std::shared_ptr<const std::vector<FileItemComparison>>(std::move(comparisons))](
               const FileItem& first, const FileItem& second) {
        for (const FileItemComparison& comparison : *comparisons) {
            const std::weak_ordering order = comparison(first, second);
            // By kind, then size descending, two items of one kind with sizes 3 and 5 tie on the
            // first key. The second compares 5 with 3, gives greater and returns false, so the
            // item of size 5 goes first.
            if (order != 0)
                return order < 0;
        }
        // A tie on every key must give false, since sort algorithms require that no item comes
        // before its equal.
        return false;
    };
}

} // namespace tarnwick
