#pragma once

#include <QMarginsF>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// The island a group of toolbar controls sits on, painted behind the group
// in the theme's look for the appearance:
// - not flat, light: the island fill with a lit volume (a sheen from white
//   at 28 % to clear at the middle to black at 3.5 %, over a close and an
//   ambient shadow, lighter on glass);
// - not flat, dark: the island fill with the white lit rim and a shadow of
//   black at 16 %, 5 points soft, 2 points down;
// - flat: the flat fill (glass themes) or the toolbar fill, with no sheen,
//   rim or shadow.
// The island fill is the island glass colour on glass themes, else the
// toolbar fill. Only paint: it takes no clicks. Main thread.
namespace tarnwick::ToolbarIsland {

// The corner radius of islands: 14 points in the instrument style, 8 in the
// teenage style, 10 otherwise.
double islandRadius();

// Paints the island of `rect` for the dark or light appearance; shadows
// reach `reach(dark)` beyond the rectangle.
void paint(QPainter& painter, const QRectF& rect, bool dark);
QMarginsF reach(bool dark);

// The fill of flat glass themes: the pane glass colour (the pane colour
// without glass) with the pane colour at 45 % over it.
void flatFill(QPainter& painter, const QPainterPath& shape, bool dark);

// The volume of a filled shape in the light appearance: the sheen when
// `sheen` is on, drawn over the shape, and the close and ambient shadows
// beneath it (lighter when `glass`). Paint the shadows before the fill and
// the sheen after it.
void volumeShadows(QPainter& painter, const QPainterPath& shape, bool glass);
void sheen(QPainter& painter, const QPainterPath& shape);

} // namespace tarnwick::ToolbarIsland
