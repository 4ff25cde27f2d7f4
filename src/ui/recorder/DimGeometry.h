#pragma once

#include <QRect>
#include <QRectF>

#include <array>
#include <optional>

// Where the region dimmer leaves a screen clear and draws the region's
// edge, top-left coordinates.
namespace tarnwick::DimGeometry {

// The part of a region (desktop coordinates) on a screen of that frame, in
// the screen's own coordinates; none when they share no area, as when the
// region only touches the screen's edge.
std::optional<QRectF> hole(const QRectF& region, const QRectF& screen);
// The four bands `thickness` wide just outside a rectangle, where its
// outline lies without covering any of it: top and bottom (corners
// included), then left and right.
std::array<QRect, 4> outlineBands(const QRect& rect, int thickness);

} // namespace tarnwick::DimGeometry
