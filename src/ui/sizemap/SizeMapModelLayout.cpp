#include "ui/sizemap/SizeMapModel.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Below this share of its folder an item is too small to see on its own.
constexpr double kSmallShare = 0.003;
constexpr double kFolderFrame = 6;
constexpr double kTitleStrip = 26;
constexpr double kTitleStripWidth = 70;
constexpr double kTitleStripHeight = 48;
constexpr double kLeastInner = 12;

struct Entry {
    std::shared_ptr<SizeNode> node;
    qint64 size;
    qint64 count;
};

} // namespace

QList<SizeTile> SizeMapModel::layoutLevel(const SizeNode& folder, int depth, const QRectF& rect)
{
    qint64 total = 0;
    for (const auto& child : folder.children) {
        if (child->size >= 1)
            total += child->size;
    }
    if (total == 0)
        return {};
    // Small items are only counted: a folder may hold many thousands.
    QList<Entry> entries;
    const std::shared_ptr<SizeNode>* firstSmall = nullptr;
    qint64 smallCount = 0, smallSum = 0;
    for (const auto& child : folder.children) {
        if (child->size < 1)
            continue;
        if (double(child->size) / double(total) < kSmallShare) {
            if (smallCount++ == 0)
                firstSmall = &child;
            smallSum += child->size;
        } else {
            entries.append({child, child->size, 0});
        }
    }
    // A single small item is no group: it keeps its own tile.
    if (smallCount == 1)
        entries.append({*firstSmall, smallSum, 0});
    else if (smallCount > 1)
        entries.append({nullptr, smallSum, smallCount});
    // Equal sizes keep the folder's order, the group behind its equals.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.size > b.size; });
    QList<double> values;
    values.reserve(entries.size());
    for (const Entry& entry : entries)
        values.append(double(entry.size));
    const QList<QRectF> rects = SizeScanner::treemap(values, rect);
    QList<SizeTile> tiles;
    tiles.reserve(entries.size());
    for (qsizetype index = 0; index < entries.size(); ++index) {
        Entry& entry = entries[index];
        tiles.append(SizeTile::make(std::move(entry.node), entry.size, entry.count, folder, depth, rects.at(index)));
    }
    return tiles;
}

QList<SizeTile> SizeMapModel::layout(const SizeNode& folder, double width, double height)
{
    if (!(width > 4) || !(height > 4) || !(folder.size > 0))
        return {};
    QList<SizeTile> outer;
    QList<SizeTile> inner;
    for (SizeTile& tile : layoutLevel(folder, 0, QRectF(0, 0, width, height))) {
        if (tile.node && tile.node->isFolder && !tile.node->children.isEmpty()) {
            const QRectF& r = tile.rect;
            const double header = r.height() >= kTitleStripHeight && r.width() >= kTitleStripWidth ? kTitleStrip : 0;
            const QRectF area(r.x() + kFolderFrame, r.y() + kFolderFrame + header,
                              std::max(0.0, r.width() - 2 * kFolderFrame),
                              std::max(0.0, r.height() - 2 * kFolderFrame - header));
            QList<SizeTile> items;
            if (area.width() >= kLeastInner && area.height() >= kLeastInner)
                items = layoutLevel(*tile.node, 1, area);
            if (!items.isEmpty()) {
                tile.hasInner = true;
                tile.header = header;
                inner.append(std::move(items));
            }
        }
        outer.append(std::move(tile));
    }
    outer.append(std::move(inner));
    return outer;
}

QList<SizeMapModel::ListItem> SizeMapModel::listItems(const std::shared_ptr<SizeNode>& folder)
{
    if (!folder)
        return {};
    QList<ListItem> items;
    double reference = 1;
    for (const auto& child : folder->children) {
        if (child->size <= 0)
            continue;
        if (items.isEmpty() && child->size > 1)
            reference = double(child->size);
        items.append({child, std::clamp(double(child->size) / reference, 0.0, 1.0)});
    }
    return items;
}

} // namespace tarnwick
