/*
 * Builds a map tile for one item or, when the node is null, for a folder's grouped small items.
 */
#include "ui/sizemap/SizeTile.h"

#include "platform/files/NativePath.h"

namespace tarnwick {

SizeTile SizeTile::make(std::shared_ptr<SizeNode> node, qint64 size, qint64 smallCount,
                        const SizeNode& parent, int depth, const QRectF& rect)
{
    SizeTile tile;
    tile.id = node ? localPath(node->url) : QStringLiteral("small:") + localPath(parent.url);
    tile.rect = rect;
    // The id above had to be read first: this empties `node`, so the category below goes through
    // `tile.node`.
    tile.node = std::move(node);
    tile.smallCount = smallCount;
    tile.size = size;
    tile.depth = depth;
    if (tile.node)
        tile.category = sizeCategoryOfName(tile.node->name, tile.node->isFolder);
    return tile;
}

} // namespace tarnwick
