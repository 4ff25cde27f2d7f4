#pragma once

#include "ui/glyphs/GlyphArtwork.h"
#include "ui/glyphs/GlyphPalette.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <initializer_list>

namespace tarnwick::GlyphArtwork {

// One drawing's painter and rectangle, with the kit's shapes in its unit
// coordinates: each shape is its own path, painted at once.
struct Units {
    QPainter& painter;
    const QRectF& rect;

    QPainterPath line(std::initializer_list<QPointF> points, bool closed = false) const
    {
        return polyline(points, closed, rect);
    }
    QPainterPath rr(double x, double y, double w, double h, double r) const { return rounded(rect, x, y, w, h, r); }
    QPainterPath oval(double x, double y, double w, double h) const { return ellipse(rect, x, y, w, h); }

    // A stroke at `factor` × L, and a fill.
    void stroke(const QPainterPath& path, const QColor& colour, double factor) const
    {
        painter.strokePath(path, pen(rect, colour, factor));
    }
    void fill(const QPainterPath& path, const QColor& colour) const { painter.fillPath(path, colour); }
};

// A routine that paints in one colour, the ink.
using InkRoutine = void (*)(const Units& units, const QColor& ink);

// The entry of a routine that takes the palette's ink.
inline Glyphs::Drawer inkEntry(InkRoutine routine)
{
    return [routine](QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette) {
        routine(Units{painter, rect}, palette.ink);
    };
}

} // namespace tarnwick::GlyphArtwork
