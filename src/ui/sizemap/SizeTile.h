#pragma once

#include "core/files/SizeCategory.h"
#include "core/files/SizeNode.h"

#include <QRectF>
#include <QString>

#include <memory>

namespace tarnwick {

// One rectangle of the size map: an item of the shown folder (depth 0), an
// item inside a folder tile (depth 1), or the one tile per folder that
// stands for its items too small to see.
struct SizeTile {
    // The node's path, or "small:" and the folder's path for the grouped
    // tile; unique within one layout, since no path begins with "small:".
    QString id;
    // Canvas points, origin top left.
    QRectF rect;
    // None for the grouped tile.
    std::shared_ptr<SizeNode> node;
    // How many items the grouped tile stands for; 0 on every other tile.
    qint64 smallCount = 0;
    // Bytes: the node's, or the total of the grouped items.
    qint64 size = 0;
    int depth = 0;
    // A depth-0 folder tile whose own items are laid out inside it.
    bool hasInner = false;
    // The title strip's height on a folder tile with inner tiles: 26 or 0.
    double header = 0;
    // The node's colour class, read once from its name; `other` for the
    // grouped tile.
    SizeCategory category = SizeCategory::other;

    // A tile without inner tiles for `node`, or the grouped tile of
    // `parent` when there is no node.
    static SizeTile make(std::shared_ptr<SizeNode> node, qint64 size, qint64 smallCount,
                         const SizeNode& parent, int depth, const QRectF& rect);
};

} // namespace tarnwick
