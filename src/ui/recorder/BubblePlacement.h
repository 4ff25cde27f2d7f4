#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

#include <optional>

// Where the camera bubble sits, in desktop coordinates (top-left origin).
namespace tarnwick::BubblePlacement {

// The bubble is a circle of this side.
inline constexpr int side = 170;

// Where it starts: inside the recorded area, 40 from its right and 40 from
// its bottom edge. A small area does not move it: under 210 × 210 it
// overlaps the area's left or top edge or passes it.
QRect startFrame(const QRectF& area);

// Where it waits while the area records, since no capture here leaves a
// window out: just outside the area's bottom-right corner, 8 from it -
// right of the area level with its bottom edge, else below it level with
// its right edge, else diagonally past the corner - at the first of these
// that lies whole on one of the screens. None when none does.
std::optional<QRect> outsideFrame(const QRectF& area, const QList<QRect>& screens);

} // namespace tarnwick::BubblePlacement
