#pragma once

#include "core/artwork/ArtworkCanvas.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <initializer_list>
#include <utility>

namespace tarnwick {

// The flat shapes the drawn glyphs are made of, in the glyph box's unit
// space (ArtworkCanvas: fractions of the box from its top-left corner,
// y growing downward). Fills are antialiased with the non-zero rule;
// strokes have butt caps and miter joins and a width that is a fraction of
// the box. Nothing is snapped to pixels, nothing is cut out: a detail is a
// later shape painted over an earlier one.
class GlyphCanvas {
public:
    GlyphCanvas(QPainter& painter, const QRectF& box) : canvas_(painter, box) {}

    const ArtworkCanvas& canvas() const { return canvas_; }

    // A filled rectangle (x, y, w, h).
    void bar(double x, double y, double w, double h, const QColor& colour) const;
    // The same rectangle stroked.
    void outline(double x, double y, double w, double h, double width, const QColor& colour) const;
    // The ellipse inscribed in (x, y, w, h), filled or stroked.
    void disc(double x, double y, double w, double h, const QColor& colour) const;
    void ring(double x, double y, double w, double h, double width, const QColor& colour) const;
    // A closed polygon through the points, filled.
    void polygon(std::initializer_list<QPointF> points, const QColor& colour) const;
    // Open paths of straight segments, each a pair of points, in one path.
    void segments(std::initializer_list<std::pair<QPointF, QPointF>> lines, double width, const QColor& colour) const;
    // A path in the painter's coordinates, filled or stroked.
    void fill(const QPainterPath& path, const QColor& colour) const { canvas_.fill(path, colour); }
    void stroke(const QPainterPath& path, double width, const QColor& colour) const;

private:
    QPen pen(double width, const QColor& colour) const;

    ArtworkCanvas canvas_;
};

} // namespace tarnwick
