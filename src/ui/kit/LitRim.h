#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

// The rim light of dark surfaces: a light along the top edge of a rounded
// rectangle that fades out downwards and is strongest towards the leading
// corner, a weaker light rising along the bottom edge towards the trailing
// end, and optionally a faint hairline all round. Islands, switched-on
// toolbar buttons, the tab strip and the panes' edges draw it; it is only
// paint, so clicks reach whatever lies under it. Main thread.
namespace tarnwick {

// Whether a surface in the dark (or light) appearance carries lit rims and
// sheens: dark, and the resolved theme is not flat. The first form asks
// about the program's current appearance.
bool litDark();
bool litDark(bool dark);

// Where the rim's four ramps turn, as fractions of the rectangle's height
// (topFade, bottomStart) and width (sideA, sideB). A region 1 point high or
// less fades at 0.6 and starts the lower light at 0.45; no ramp ever runs
// backwards, whatever the size.
struct LitRimStops {
    double topFade;
    double bottomStart;
    double sideA;
    double sideB;
};
LitRimStops litRimStops(QSizeF size);

// Draws the rim inside `rect`, the rounded rectangle of corner `radius`:
// strokes 0.5 points wide lying inside the edge, in `color` with its
// opacity multiplied by `intensity` (the two lights) and by
// `intensity` × `hairline` (the all-round hairline, none at 0 or less).
void litRim(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double intensity,
            double hairline);

} // namespace tarnwick
