#pragma once

#include "core/files/SizeNode.h"
#include "ui/sizemap/SizeTile.h"

#include <QHash>
#include <QList>
#include <QRectF>

#include <optional>
#include <utility>

namespace tarnwick {

// The size map's tiles of a folder on a canvas, with what does not depend
// on the canvas worked out once per folder: which items get a tile of their
// own, which are grouped, in which order, with which ids and kinds. A new
// canvas size only places them.
//
// Contract:
// - `layout` and `level` answer what SizeMapModel::layout and layoutLevel
//   promise, the same tiles in the same order for any tree.
// - `place` moves the tiles of a layout of `folder` made by this plan for
//   another size to this one, in place, and answers true, when the same
//   tiles fit it (each folder tile keeps or lacks its inner tiles and its
//   title strip): the tiles are then `layout`'s for this size. False when
//   they do not; the tiles are then to be laid out anew.
// - A folder's items are read once: a plan serves one tree as it is; a
//   changed tree takes a new plan.
// Main thread (one plan per thread).
class SizeTilePlan {
public:
    QList<SizeTile> layout(const SizeNode& folder, double width, double height);
    QList<SizeTile> level(const SizeNode& folder, int depth, const QRectF& rect);
    bool place(QList<SizeTile>& tiles, const SizeNode& folder, double width, double height);

private:
    struct Level {
        // Rectangles not yet set.
        QList<SizeTile> tiles;
        QList<double> values;
    };
    const Level& planned(const SizeNode& folder, int depth);
    // Where the inner tiles of a placed depth-0 tile go, its `hasInner`
    // and `header` set to match; none for a tile without inner tiles.
    std::optional<QRectF> innerArea(SizeTile& tile);

    QHash<std::pair<const SizeNode*, int>, Level> levels_;
};

} // namespace tarnwick
