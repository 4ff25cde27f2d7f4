/*
 * Decides which tiles a folder shows and where they go, two levels deep. The costly part, grouping
 * and sorting the children, is kept per folder and depth without rectangles; level then only fits
 * rectangles to it. layout builds a new list with the top tiles first and each open folder's inner
 * tiles after them in the same order, and place relies on that order to move an existing list to a
 * new size.
 */
#include "ui/sizemap/SizeTilePlan.h"

#include "core/files/SizeScanner.h"

#include <algorithm>
#include <optional>

namespace tarnwick {
namespace {

// Below this share of its folder an item is too small to see on its own.
constexpr double kSmallShare = 0.003;
constexpr double kFolderFrame = 6;
constexpr double kTitleStrip = 26;
constexpr double kTitleStripWidth = 70;
constexpr double kTitleStripHeight = 48;
constexpr double kLeastInner = 12;

// Either one item with its node and count 0, or the group with a null node and the number of items
// in it.
struct Entry {
    std::shared_ptr<SizeNode> node;
    qint64 size;
    qint64 count;
};

} // namespace

// Found by the folder's address, not its content, so an answer is right only while the folder's
// children and sizes stay as they were.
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
            // Of 100,000 bytes in total, an item of 299 is small and one of 300 keeps its own
            // tile. Three small ones of 200 become one group of 600.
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
        // Values and tiles are filled in step; callers match rectangles to tiles by index.
        level.tiles.reserve(entries.size());
        level.values.reserve(entries.size());
        for (Entry& entry : entries) {
            level.values.append(double(entry.size));
            level.tiles.append(SizeTile::make(std::move(entry.node), entry.size, entry.count, folder, depth, {}));
        }
    }
    // An empty level is stored too, so a folder with nothing to show isn't walked again.
    return *levels_.insert(key, std::move(level));
}

QList<SizeTile> SizeTilePlan::level(const SizeNode& folder, int depth, const QRectF& rect)
{
    const Level& plan = planned(folder, depth);
    if (plan.tiles.isEmpty())
        return {};
    const QList<QRectF> rects = SizeScanner::treemap(plan.values, rect);
    // A copy, so the kept plan stays without this call's rectangles.
    QList<SizeTile> tiles = plan.tiles;
    for (qsizetype index = 0; index < tiles.size(); ++index)
        tiles[index].rect = rects.at(index);
    return tiles;
}

// Also records the outcome in the tile: both fields are reset first and set only when an area is
// returned.
std::optional<QRectF> SizeTilePlan::innerArea(SizeTile& tile)
{
    tile.hasInner = false;
    tile.header = 0;
    if (!tile.node || !tile.node->isFolder || tile.node->children.isEmpty())
        return std::nullopt;
    const QRectF& r = tile.rect;
    // A 100 by 60 tile gets the strip and an area of 88 by 22; a 100 by 40 one gets none and an
    // area of 88 by 28.
    const double header = r.height() >= kTitleStripHeight && r.width() >= kTitleStripWidth ? kTitleStrip : 0;
    const QRectF area(r.x() + kFolderFrame, r.y() + kFolderFrame + header, std::max(0.0, r.width() - 2 * kFolderFrame),
                      std::max(0.0, r.height() - 2 * kFolderFrame - header));
    if (!(area.width() >= kLeastInner && area.height() >= kLeastInner) || planned(*tile.node, 1).tiles.isEmpty())
        return std::nullopt;
    tile.hasInner = true;
    tile.header = header;
    return area;
}

QList<SizeTile> SizeTilePlan::layout(const SizeNode& folder, double width, double height)
{
    if (!(width > 4) || !(height > 4) || !(folder.size > 0))
        return {};
    QList<SizeTile> tiles = level(folder, 0, QRectF(0, 0, width, height));
    // Fixed before inner tiles are appended, so the loop doesn't open those in turn.
    const qsizetype outer = tiles.size();
    for (qsizetype index = 0; index < outer; ++index) {
        if (const std::optional<QRectF> area = innerArea(tiles[index]))
            tiles.append(level(*tiles.at(index).node, 1, *area));
    }
    return tiles;
}

// Changes rectangles in place as it goes. After false, part of the list may already have moved,
// and it has to be laid out anew.
bool SizeTilePlan::place(QList<SizeTile>& tiles, const SizeNode& folder, double width, double height)
{
    if (!(width > 4) || !(height > 4) || !(folder.size > 0))
        return false;
    const Level& top = planned(folder, 0);
    if (top.tiles.isEmpty() || top.tiles.size() > tiles.size())
        return false;
    const QList<QRectF> rects = SizeScanner::treemap(top.values, QRectF(0, 0, width, height));
    qsizetype next = top.tiles.size();
    for (qsizetype index = 0; index < top.tiles.size(); ++index) {
        SizeTile& tile = tiles[index];
        if (tile.id != top.tiles.at(index).id)
            return false;
        const bool hadInner = tile.hasInner;
        const double hadHeader = tile.header;
        tile.rect = rects.at(index);
        const std::optional<QRectF> area = innerArea(tile);
        // At the new size the tile gained or lost its inner tiles or title strip, so the old list
        // no longer fits.
        if (tile.hasInner != hadInner || tile.header != hadHeader)
            return false;
        if (!area)
            continue;
        const Level& inner = planned(*tile.node, 1);
        if (next + inner.tiles.size() > tiles.size())
            return false;
        const QList<QRectF> innerRects = SizeScanner::treemap(inner.values, *area);
        for (qsizetype at = 0; at < inner.tiles.size(); ++at)
            tiles[next + at].rect = innerRects.at(at);
        // Steps past this folder's inner tiles to the next open folder's: with 3 top tiles and 4
        // inner ones in the first, from 3 to 7.
        next += inner.tiles.size();
    }
    // Tiles left over would keep their old rectangles, so a longer list is refused.
    return next == tiles.size();
}

} // namespace tarnwick
