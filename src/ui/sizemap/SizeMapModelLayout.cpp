/*
 * Holds the static parts of the model that need no instance. Both layouts use a fresh tile plan
 * and keep nothing between calls, and the list rows are computed from the folder's children alone.
 */
#include "ui/sizemap/SizeMapModel.h"

#include "ui/sizemap/SizeTilePlan.h"

#include <algorithm>

namespace tarnwick {

QList<SizeTile> SizeMapModel::layoutLevel(const SizeNode& folder, int depth, const QRectF& rect)
{
    return SizeTilePlan().level(folder, depth, rect);
}

QList<SizeTile> SizeMapModel::layout(const SizeNode& folder, double width, double height)
{
    return SizeTilePlan().layout(folder, width, height);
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
        // The first listed item sets the scale: sizes 800 and 200 give shares 1 and 0.25, and a
        // later item of 900 is held at 1.
        if (items.isEmpty() && child->size > 1)
            reference = double(child->size);
        items.append({child, std::clamp(double(child->size) / reference, 0.0, 1.0)});
    }
    return items;
}

} // namespace tarnwick
