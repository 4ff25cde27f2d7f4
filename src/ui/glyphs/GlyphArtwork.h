#pragma once

#include "ui/glyphs/GlyphPalette.h"

#include <QChar>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <initializer_list>
#include <span>

// The instrument style's own icons: 64 symbol names drawn in code as lines
// and flat shapes in the palette's ink, with a touch of the theme accent on
// most and marks in the theme's base colour on filled discs and squares.
//
// Every drawing works in unit coordinates of the rectangle it is given: a
// unit point (u, v) lands at (left + u × width, top + v × height), y
// growing downward; sizes of rectangles and ellipses scale the same way,
// while corner radii, arc radii, line widths and the digits' font size
// follow the width only, so a wide rectangle stretches ellipses but keeps
// arcs circular. Strokes have round caps and joins, miter limit 10, and a
// width that is a factor of the base width L (`lineWidth`). Fills are
// antialiased with the non-zero rule. Qt has no continuous corner; a
// rounded rectangle takes the circular corner of the same radius.
//
// Accent and base are read from the theme each time a drawing runs, so a
// changed theme shows at the next paint; no drawing reads the palette's
// primaries or `selected`. The hardware style's table reuses the kit and
// the star.
namespace tarnwick::GlyphArtwork {

// The table, built once on first use (any thread) and read-only after.
const Glyphs::Table& table();

// The base line width of a rectangle: max(0.13 × width, 1.4). The clamp
// comes before a stroke's factor.
double lineWidth(const QRectF& rect);

// A unit point, and a unit rectangle (x, y, w, h), in `rect`.
QPointF point(const QRectF& rect, double u, double v);
QRectF box(const QRectF& rect, double u, double v, double w, double h);

// Straight segments through unit points, closed when asked; an empty list
// is an empty path, closed or not.
QPainterPath polyline(std::span<const QPointF> points, bool closed, const QRectF& rect);
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed, const QRectF& rect);
// The rounded rectangle (x, y, w, h) with corner radius r × width.
QPainterPath rounded(const QRectF& rect, double x, double y, double w, double h, double r);
// The ellipse inscribed in the unit rectangle (x, y, w, h).
QPainterPath ellipse(const QRectF& rect, double x, double y, double w, double h);
// Adds to `path` the arc of the circle about the unit point `centre` with
// radius × width, from `from` to `to` degrees. Angles turn from +x toward
// +y (90° points down); the arc runs through the angles between the two,
// increasing when `to` is larger. A line joins it to a path already begun.
void addArc(QPainterPath& path, const QRectF& rect, QPointF centre, double radius, double from, double to);

// The pen of a stroke at `factor` × L.
QPen pen(const QRectF& rect, const QColor& colour, double factor);

// The chevron drawer: the open line through the three unit points, stroked
// in the palette's ink at L.
void drawChevron(QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette,
                 std::span<const QPointF, 3> points);
// The closed five-pointed star: ten vertices alternating between the outer
// radius 0.44 and the inner 0.19 (fractions of the width across and of the
// height down), from the top point (0.5, 0.06). Paints nothing.
QPainterPath starPath(const QRectF& rect);
// Strokes the first list and then the second as open lines in ink at L.
void strokePair(QPainter& painter, const QColor& ink, std::span<const QPointF> first,
                std::span<const QPointF> second, const QRectF& rect);
// An ink square (0.06, 0.06, 0.88, 0.88; 0.22) with the digit centred on
// it in the base colour, at 0.62 × width in "HelveticaNeue-Medium", else
// in the system font at medium weight.
void digitSquare(QPainter& painter, const QColor& ink, QChar digit, const QRectF& rect);

// The theme's accent and its base colour for the current appearance.
QColor accent();
QColor base();

// The two halves of the table in the order of its name list: the 29
// entries "chevron.left" to "photo", then the 35 "film" to "chart.bar".
void addFirstGroup(Glyphs::Table& table);
void addSecondGroup(Glyphs::Table& table);

} // namespace tarnwick::GlyphArtwork
