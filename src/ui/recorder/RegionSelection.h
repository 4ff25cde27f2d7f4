#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// The numbers of a region dragged out on a screen overlay, in the overlay's
// own coordinates (top-left origin, y downwards).
namespace tarnwick::RegionSelection {

// The rectangle between where a drag began and where the pointer is now:
// the same whichever way the drag ran.
QRectF between(const QPointF& start, const QPointF& current);
// A drag chooses a region only when it is at least 16 on both sides;
// anything smaller (a plain click too) chooses nothing.
bool chooses(const QRectF& rect);
// The rectangle and its size show only while it is over 1 on both sides;
// the hint shows otherwise.
bool isDrawn(const QRectF& rect);
// The size label: the sides truncated toward zero, "640 × 360".
QString sizeText(const QRectF& rect);
// The top-left corner of the size label's text, `textHeight` high, in a
// view `viewHeight` high: 6 above the rectangle where that stays inside the
// view, else 6 below it, but never closer than 2 to the view's bottom edge.
QPointF labelOrigin(const QRectF& rect, double viewHeight, double textHeight);

} // namespace tarnwick::RegionSelection
