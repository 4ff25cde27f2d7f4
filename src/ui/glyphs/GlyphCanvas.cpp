/*
 * Turns simple shape calls into paths placed through `canvas_`, which then fills or strokes them.
 * Outlines, rings and segments all pass through `stroke` and so get the same kind of pen; bars,
 * discs and polygons are filled directly.
 */
#include "ui/glyphs/GlyphCanvas.h"

#include <QPainterPath>
#include <QPen>

namespace tarnwick {

void GlyphCanvas::bar(double x, double y, double w, double h, const QColor& colour) const
{
    QPainterPath path;
    path.addRect(canvas_.box(x, y, w, h));
    canvas_.fill(path, colour);
}

void GlyphCanvas::outline(double x, double y, double w, double h, double width, const QColor& colour) const
{
    QPainterPath path;
    path.addRect(canvas_.box(x, y, w, h));
    stroke(path, width, colour);
}

void GlyphCanvas::disc(double x, double y, double w, double h, const QColor& colour) const
{
    canvas_.fill(ArtworkCanvas::oval(canvas_.box(x, y, w, h)), colour);
}

void GlyphCanvas::ring(double x, double y, double w, double h, double width, const QColor& colour) const
{
    stroke(ArtworkCanvas::oval(canvas_.box(x, y, w, h)), width, colour);
}

void GlyphCanvas::polygon(std::initializer_list<QPointF> points, const QColor& colour) const
{
    canvas_.fill(canvas_.polyline(points, true), colour);
}

void GlyphCanvas::segments(std::initializer_list<std::pair<QPointF, QPointF>> lines, double width,
                           const QColor& colour) const
{
    QPainterPath path;
    // Each pair begins its own subpath, so nothing connects one line to the next, and all of them
    // are stroked in one call.
    for (const auto& [from, to] : lines) {
        path.moveTo(canvas_.at(from.x(), from.y()));
        path.lineTo(canvas_.at(to.x(), to.y()));
    }
    stroke(path, width, colour);
}

void GlyphCanvas::stroke(const QPainterPath& path, double width, const QColor& colour) const
{
    canvas_.stroke(path, pen(width, colour));
}

QPen GlyphCanvas::pen(double width, const QColor& colour) const
{
    // The width is a fraction of the canvas side: 0.1 on a side of 20 gives 2. Flat caps end lines
    // exactly at their end points.
    return QPen(colour, width * canvas_.side(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

} // namespace tarnwick
