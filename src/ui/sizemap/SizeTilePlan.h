#pragma once

#include "core/files/SizeNode.h"
#include "ui/sizemap/SizeTile.h"

#include <QHash>
#include <QList>
#include <QRectF>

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
// - A folder's items are read once: a plan serves one tree as it is; a
//   changed tree takes a new plan.
// Main thread (one plan per thread).
class SizeTilePlan {
public:
    QList<SizeTile> layout(const SizeNode& folder, double width, double height);
    QList<SizeTile> level(const SizeNode& folder, int depth, const QRectF& rect);

private:
    struct Level {
        // Rectangles not yet set.
        QList<SizeTile> tiles;
        QList<double> values;
    };
    const Level& planned(const SizeNode& folder, int depth);

    QHash<std::pair<const SizeNode*, int>, Level> levels_;
};

} // namespace tarnwick
