#pragma once

#include <QMargins>
#include <QRect>
#include <QRegion>

// Overlays that draw only along a module's outline (its edge lines, its
// fades, its cut corners) are repainted whenever anything under them is:
// this tells such an overlay that a repaint leaves its drawing alone.
namespace tarnwick::EdgeBand {

// Whether `region` lies wholly inside `rect` less the band of `widths` along
// each side and the squares of `corner` in its four corners.
bool misses(const QRegion& region, const QRect& rect, const QMargins& widths, int corner);

} // namespace tarnwick::EdgeBand
