#include "core/files/FileItemSort.h"

#include "core/files/ParallelStableSort.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QtConcurrent/QtConcurrentMap>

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

// The text of each text column, which sortedPositions turns once per item
// into a collation key.
std::optional<QString (*)(const FileItem&)> textKey(FileItemKey key)
{
    switch (key) {
    case FileItemKey::name: return [](const FileItem& item) { return item.name; };
    case FileItemKey::comment: return [](const FileItem& item) { return item.comment; };
    case FileItemKey::kind: return [](const FileItem& item) { return item.kind; };
    case FileItemKey::ext: return [](const FileItem& item) { return item.ext; };
    case FileItemKey::path: return [](const FileItem& item) { return item.path(); };
    case FileItemKey::folderPath: return [](const FileItem& item) { return item.folderPath(); };
    case FileItemKey::tagText: return [](const FileItem& item) { return item.tagText(); };
    default: return std::nullopt;
    }
}

// Blocks of items whose keys one pool thread works out.
constexpr qsizetype kKeyBlock = 2'048;

// Every item's collation key for a text column, worked out on the thread
// pool (a name keeps the key its listing made). An item without a key (its
// text has digits of another script, or no collator opens) is compared by
// its text, as the comparator does.
struct CollationKeys {
    std::vector<QByteArray> keys;
    std::vector<char> keyless;  // 1 where an item has no key
};

CollationKeys collationKeys(const QList<FileItem>& items, FileItemKey key, QString (*text)(const FileItem&))
{
    CollationKeys made{std::vector<QByteArray>(size_t(items.size())), std::vector<char>(size_t(items.size()), 0)};
    std::vector<qsizetype> blocks;
    for (qsizetype first = 0; first < items.size(); first += kKeyBlock)
        blocks.push_back(first);
    const auto fill = [&](qsizetype first) {
        const qsizetype last = std::min(first + kKeyBlock, items.size());
        for (qsizetype at = first; at < last; ++at) {
            const FileItem& item = items[at];
            if (key == FileItemKey::name) {
                if (const QByteArray* listed = item.nameKey.keyFor(item.name)) {
                    made.keys[size_t(at)] = *listed;
                    continue;
                }
            }
            if (std::optional<QByteArray> found = localizedStandardSortKey(text(item)))
                made.keys[size_t(at)] = std::move(*found);
            else
                made.keyless[size_t(at)] = 1;
        }
    };
    if (blocks.size() > 1)
        QtConcurrent::blockingMap(blocks, fill);
    else if (!blocks.empty())
        fill(blocks.front());
    return made;
}

PositionComparison keyedComparison(const QList<FileItem>& items, FileItemKey key, bool ascending)
{
    QString (*const text)(const FileItem&) = *textKey(key);
    auto shared = std::make_shared<const CollationKeys>(collationKeys(items, key, text));
    const FileItem* const listed = items.constData();
    return [shared, listed, text, ascending](qsizetype first, qsizetype second) {
        if (!ascending)
            std::swap(first, second);
        if (shared->keyless[size_t(first)] || shared->keyless[size_t(second)])
            return localizedStandardCompare(text(listed[first]), text(listed[second]));
        return compareSortKeys(shared->keys[size_t(first)], shared->keys[size_t(second)]);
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
        if (textKey(descriptor.key))
            comparisons.push_back(keyedComparison(items, descriptor.key, descriptor.ascending));
        else if (auto comparison = fastComparison(descriptor))
            comparisons.push_back(itemComparison(items, std::move(*comparison)));
    }
    if (comparisons.empty())
        comparisons.push_back(keyedComparison(items, FileItemKey::name, true));

    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    parallelStableSort(order.begin(), order.end(), [&comparisons](qsizetype first, qsizetype second) {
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
