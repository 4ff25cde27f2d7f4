#pragma once

#include "media/photo/PhotoGeometry.h"

#include <QPointF>
#include <QRectF>

#include <optional>

// The crop frame's drag rule, in the picture's unit square (0…1 across and
// down from the top left): a move keeps the size and stays inside; a
// corner moves the two edges that meet there, keeps at least 5 % a side
// and, with a ratio (the frame's width : height in those units), lets the
// width decide. Each change is worked out from the crop at the drag's
// start and the pointer's translation, never from the previous change.
namespace tarnwick::CropDrag {

// How far the pointer must go, in points, before a drag begins.
inline constexpr double kThreshold = 10;
// The least width and height a corner leaves.
inline constexpr double kLeastSide = 0.05;

// Corners: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
enum class Grip { move, topLeft, topRight, bottomLeft, bottomRight };

// The crop after dragging `grip` by `translation` points over a picture
// shown in `frame`; none when the frame has no width (nothing is written).
std::optional<PhotoRect> dragged(const PhotoRect& start, Grip grip, QPointF translation, const QRectF& frame,
                                 std::optional<double> ratio);

// The crop on screen: its rectangle in `frame`'s coordinates.
QRectF onScreen(const PhotoRect& crop, const QRectF& frame);

} // namespace tarnwick::CropDrag
