#include "core/files/FileItemSort.h"

#include "platform/text/LocalizedStandardCompare.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace tarnwick {

namespace {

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

template <typename Key>
FileItemComparison textComparison(Key key, bool ascending)
{
    return directed([key](const FileItem& first, const FileItem& second) {
        return localizedStandardCompare(key(first), key(second));
    }, ascending);
}

using PositionComparison = std::function<std::weak_ordering(qsizetype, qsizetype)>;

// The derived text keys, which sortedPositions works out once per item.
std::optional<QString (FileItem::*)() const> derivedTextKey(FileItemKey key)
{
    switch (key) {
    case FileItemKey::path: return &FileItem::path;
    case FileItemKey::folderPath: return &FileItem::folderPath;
    case FileItemKey::tagText: return &FileItem::tagText;
    default: return std::nullopt;
    }
}

PositionComparison keyedComparison(const QList<FileItem>& items, QString (FileItem::*key)() const,
                                   bool ascending)
{
    auto keys = std::make_shared<std::vector<QString>>();
    keys->reserve(size_t(items.size()));
    for (const FileItem& item : items)
        keys->push_back((item.*key)());
    return [keys, ascending](qsizetype first, qsizetype second) {
        const QString& a = (*keys)[size_t(first)];
        const QString& b = (*keys)[size_t(second)];
        return ascending ? localizedStandardCompare(a, b) : localizedStandardCompare(b, a);
    };
}

PositionComparison itemComparison(const QList<FileItem>& items, FileItemComparison comparison)
{
    const FileItem* const listed = items.constData();
    return [listed, comparison = std::move(comparison)](qsizetype first, qsizetype second) {
        return comparison(listed[first], listed[second]);
    };
}

} // namespace

std::optional<FileItemComparison> fastComparison(const SortDescriptor& descriptor)
{
    const bool ascending = descriptor.ascending;
    switch (descriptor.key) {
    case FileItemKey::name:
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
        if (auto comparison = fastComparison(descriptor))
            comparisons->push_back(std::move(*comparison));
    }

    if (comparisons->empty())
        comparisons->push_back(*fastComparison({FileItemKey::name, true}));

    return [comparisons = std::shared_ptr<const std::vector<FileItemComparison>>(std::move(comparisons))](
               const FileItem& first, const FileItem& second) {
        for (const FileItemComparison& comparison : *comparisons) {
            const std::weak_ordering order = comparison(first, second);
            if (order != 0)
                return order < 0;
        }
        return false;
    };
}

std::vector<qsizetype> sortedPositions(const QList<FileItem>& items,
                                       const QList<SortDescriptor>& descriptors)
{
    std::vector<PositionComparison> comparisons;
    for (const SortDescriptor& descriptor : descriptors) {
        if (const auto key = derivedTextKey(descriptor.key))
            comparisons.push_back(keyedComparison(items, *key, descriptor.ascending));
        else if (auto comparison = fastComparison(descriptor))
            comparisons.push_back(itemComparison(items, std::move(*comparison)));
    }
    if (comparisons.empty())
        comparisons.push_back(itemComparison(items, *fastComparison({FileItemKey::name, true})));

    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&comparisons](qsizetype first, qsizetype second) {
        for (const PositionComparison& comparison : comparisons) {
            const std::weak_ordering found = comparison(first, second);
            if (found != 0)
                return found < 0;
        }
        return false;
    });
    return order;
}

} // namespace tarnwick
