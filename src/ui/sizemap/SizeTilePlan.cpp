#include "ui/sizemap/SizeTilePlan.h"

#include "core/files/SizeScanner.h"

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

const SizeTilePlan::Level& SizeTilePlan::planned(const SizeNode& folder, int depth)
{
    const std::pair<const SizeNode*, int> key{&folder, depth};
    if (const auto found = levels_.constFind(key); found != levels_.cend())
        return *found;
    Level level;
    qint64 total = 0;
    for (const auto& child : folder.children) {
        if (child->size >= 1)
            total += child->size;
    }
    if (total > 0) {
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
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.size > b.size; });
        level.tiles.reserve(entries.size());
        level.values.reserve(entries.size());
        for (Entry& entry : entries) {
            level.values.append(double(entry.size));
            level.tiles.append(SizeTile::make(std::move(entry.node), entry.size, entry.count, folder, depth, {}));
        }
    }
    return *levels_.insert(key, std::move(level));
}

QList<SizeTile> SizeTilePlan::level(const SizeNode& folder, int depth, const QRectF& rect)
{
    const Level& plan = planned(folder, depth);
    if (plan.tiles.isEmpty())
        return {};
    const QList<QRectF> rects = SizeScanner::treemap(plan.values, rect);
    QList<SizeTile> tiles = plan.tiles;
    for (qsizetype index = 0; index < tiles.size(); ++index)
        tiles[index].rect = rects.at(index);
    return tiles;
}

QList<SizeTile> SizeTilePlan::layout(const SizeNode& folder, double width, double height)
{
    if (!(width > 4) || !(height > 4) || !(folder.size > 0))
        return {};
    QList<SizeTile> outer = level(folder, 0, QRectF(0, 0, width, height));
    QList<SizeTile> inner;
    for (SizeTile& tile : outer) {
        if (tile.node && tile.node->isFolder && !tile.node->children.isEmpty()) {
            const QRectF& r = tile.rect;
            const double header = r.height() >= kTitleStripHeight && r.width() >= kTitleStripWidth ? kTitleStrip : 0;
            const QRectF area(r.x() + kFolderFrame, r.y() + kFolderFrame + header,
                              std::max(0.0, r.width() - 2 * kFolderFrame),
                              std::max(0.0, r.height() - 2 * kFolderFrame - header));
            QList<SizeTile> items;
            if (area.width() >= kLeastInner && area.height() >= kLeastInner)
                items = level(*tile.node, 1, area);
            if (!items.isEmpty()) {
                tile.hasInner = true;
                tile.header = header;
                if (inner.isEmpty())
                    inner.reserve(items.size() * outer.size());
                inner.append(std::move(items));
            }
        }
    }
    outer.append(std::move(inner));
    return outer;
}

} // namespace tarnwick
