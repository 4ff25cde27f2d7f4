/*
 * Decides by region subtraction whether a repaint can be ignored by an overlay that draws along
 * the edges: whatever remains outside the clear middle touches the band or a corner.
 */
#include "ui/kit/EdgeBand.h"

namespace tarnwick::EdgeBand {

bool misses(const QRegion& region, const QRect& rect, const QMargins& widths, int corner)
{
    QRegion clear(rect.marginsRemoved(widths));
    clear -= QRect(rect.left(), rect.top(), corner, corner);
    // QRect::right() is left + width - 1, hence the + 1: 100 wide from 0, a corner of 8 starts at
    // 92.
    clear -= QRect(rect.right() + 1 - corner, rect.top(), corner, corner);
    clear -= QRect(rect.left(), rect.bottom() + 1 - corner, corner, corner);
    clear -= QRect(rect.right() + 1 - corner, rect.bottom() + 1 - corner, corner, corner);
    return (region - clear).isEmpty();
}

} // namespace tarnwick::EdgeBand
