#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

// The geometry of the tags row of a menu, in the row's own coordinates
// (origin at its top-left): target i (the four colours, then the clear
// cross) is the 18-point square at x = 20 + 30·i, centred in the row's
// height. Drawing and hit testing use the same squares.
namespace tarnwick::TagCircles {

inline constexpr int kTargets = 5;
inline constexpr double kRowWidth = 178;
inline constexpr double kRowHeight = 30;

// The square of target `index` in a row `rowHeight` tall.
QRectF target(int index, double rowHeight);

// The first of `count` targets whose square grown by 4 points on every side
// holds `point`; none in the gaps between them and outside.
std::optional<int> tagCircleIndex(int count, const QPointF& point, double rowHeight);

} // namespace tarnwick::TagCircles
