#include "core/files/FileItemSort.h"

#include "core/files/ParallelStableSort.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QHash>
#include <QtEndian>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <limits>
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
    // A key's first 16 bytes as two big-endian numbers, zeros after a
    // shorter key (no key holds a zero byte): most comparisons are decided
    // by these, read from one array, without reaching the keys themselves.
    using Lead = std::array<quint64, 2>;

    explicit CollationKeys(qsizetype count)
        : keys(size_t(count)), made(size_t(count)), leads(size_t(count)), keyless(size_t(count), 0)
    {
    }
    // Moved only: `keys` points into `made`.
    CollationKeys(CollationKeys&&) = default;
    CollationKeys(const CollationKeys&) = delete;

    // Each item's key: the one its listing made, which the items keep for
    // as long as the sort runs, or one in `made`. Borrowing the listing's
    // keys spares counting a reference on every one of them, and uncounting
    // it again on one thread.
    std::vector<const QByteArray*> keys;
    std::vector<QByteArray> made;
    std::vector<Lead> leads;
    std::vector<char> keyless;  // 1 where an item has no key
};

// Runs `fill(first, last)` over the blocks of `count` positions, on the pool
// when there is more than one.
template <typename Fill>
void fillBlocks(qsizetype count, Fill fill)
{
    std::vector<qsizetype> blocks;
    for (qsizetype first = 0; first < count; first += kKeyBlock)
        blocks.push_back(first);
    const auto fillBlock = [&](qsizetype first) { fill(first, std::min(first + kKeyBlock, count)); };
    if (blocks.size() > 1)
        QtConcurrent::blockingMap(blocks, fillBlock);
    else if (!blocks.empty())
        fillBlock(blocks.front());
}

// Gives the item at `at` the key `key` points to (none: it has no key).
void setKey(CollationKeys& keys, qsizetype at, const QByteArray* key)
{
    keys.keys[size_t(at)] = key;
    keys.keyless[size_t(at)] = key ? 0 : 1;
    if (!key)
        return;
    std::array<uchar, sizeof(CollationKeys::Lead)> bytes{};
    std::copy_n(key->constData(), std::min(key->size(), qsizetype(bytes.size())), bytes.begin());
    CollationKeys::Lead& lead = keys.leads[size_t(at)];
    lead[0] = qFromBigEndian<quint64>(bytes.data());
    lead[1] = qFromBigEndian<quint64>(bytes.data() + sizeof(quint64));
}

// Gives the item at `at` a key made for the sort.
void setMadeKey(CollationKeys& keys, qsizetype at, std::optional<QByteArray> key)
{
    if (key)
        keys.made[size_t(at)] = std::move(*key);
    setKey(keys, at, key ? &keys.made[size_t(at)] : nullptr);
}

void setNameKey(CollationKeys& keys, qsizetype at, const FileItem& item)
{
    if (const QByteArray* listed = item.nameKey.keyFor(item.name))
        setKey(keys, at, listed);
    else
        setMadeKey(keys, at, localizedStandardSortKey(item.name));
}

// Texts that many items share (a kind, a folder, an extension) are keyed
// once per block: equal keys then also share their bytes.
CollationKeys textKeys(const QList<FileItem>& items, QString (*text)(const FileItem&))
{
    CollationKeys collated(items.size());
    fillBlocks(items.size(), [&](qsizetype first, qsizetype last) {
        QHash<QString, std::optional<QByteArray>> known;
        for (qsizetype at = first; at < last; ++at) {
            const QString itemText = text(items[at]);
            auto found = known.constFind(itemText);
            if (found == known.cend())
                found = known.insert(itemText, localizedStandardSortKey(itemText));
            setMadeKey(collated, at, *found);
        }
    });
    return collated;
}

CollationKeys nameKeys(const QList<FileItem>& items)
{
    CollationKeys collated(items.size());
    fillBlocks(items.size(), [&](qsizetype first, qsizetype last) {
        for (qsizetype at = first; at < last; ++at)
            setNameKey(collated, at, items[at]);
    });
    return collated;
}

// Paths that all run through one folder to the items' names order as the
// names do: the collator skips a common prefix ending in "/", which no
// contraction or digit run crosses (an empty name, which goes first only
// alone, never counts as one). So the names' keys serve, and a path's
// own key is worked out only in a listing of several folders.
CollationKeys pathKeys(const QList<FileItem>& items)
{
    CollationKeys collated(items.size());
    if (items.isEmpty())
        return collated;
    const QString firstPath = items.front().path();
    const QString folder = firstPath.first(firstPath.lastIndexOf(u'/') + 1);
    std::vector<char> byName(size_t(items.size()), 0);
    std::atomic<bool> anyOther{false};
    fillBlocks(items.size(), [&](qsizetype first, qsizetype last) {
        for (qsizetype at = first; at < last; ++at) {
            const FileItem& item = items[at];
            const QString path = item.path();
            if (!folder.isEmpty() && !item.name.isEmpty() && path.size() == folder.size() + item.name.size()
                && path.startsWith(folder)
                && path.endsWith(item.name)) {
                byName[size_t(at)] = 1;
                setNameKey(collated, at, item);
            } else {
                anyOther = true;
                setMadeKey(collated, at, localizedStandardSortKey(path));
            }
        }
    });
    if (anyOther) {
        fillBlocks(items.size(), [&](qsizetype first, qsizetype last) {
            for (qsizetype at = first; at < last; ++at) {
                if (byName[size_t(at)])
                    setMadeKey(collated, at, localizedStandardSortKey(items[at].path()));
            }
        });
    }
    return collated;
}

CollationKeys collationKeys(const QList<FileItem>& items, FileItemKey key, QString (*text)(const FileItem&))
{
    switch (key) {
    case FileItemKey::name: return nameKeys(items);
    case FileItemKey::path: return pathKeys(items);
    default: return textKeys(items, text);
    }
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
        if (const std::weak_ordering leads = shared->leads[size_t(first)] <=> shared->leads[size_t(second)];
            leads != 0)
            return leads;
        return compareSortKeys(*shared->keys[size_t(first)], *shared->keys[size_t(second)]);
    };
}

// The instant of each date column as one number: comparing QDateTimes of
// different time specs (a listed local date against distantPast() in UTC)
// converts both on every comparison, which made the date-added sort many
// times slower than the others.
std::optional<qint64 (*)(const FileItem&)> instantKey(FileItemKey key)
{
    static constexpr auto instant = [](const QDateTime& date) {
        return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    switch (key) {
    case FileItemKey::dateModified: return [](const FileItem& item) { return instant(item.dateModified); };
    case FileItemKey::dateCreated: return [](const FileItem& item) { return instant(item.dateCreated); };
    case FileItemKey::dateAddedOrPast:
        return [](const FileItem& item) { return instant(item.dateAdded.value_or(distantPast())); };
    default: return std::nullopt;
    }
}

PositionComparison instantComparison(const QList<FileItem>& items, qint64 (*instant)(const FileItem&),
                                     bool ascending)
{
    auto instants = std::make_shared<std::vector<qint64>>(size_t(items.size()));
    fillBlocks(items.size(), [&](qsizetype first, qsizetype last) {
        for (qsizetype at = first; at < last; ++at)
            (*instants)[size_t(at)] = instant(items[at]);
    });
    return [instants = std::shared_ptr<const std::vector<qint64>>(std::move(instants)), ascending](
               qsizetype first, qsizetype second) {
        if (!ascending)
            std::swap(first, second);
        return (*instants)[size_t(first)] <=> (*instants)[size_t(second)];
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
        else if (const auto instant = instantKey(descriptor.key))
            comparisons.push_back(instantComparison(items, *instant, descriptor.ascending));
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
