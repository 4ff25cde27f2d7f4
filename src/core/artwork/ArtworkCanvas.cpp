/*
 * Builds the painter paths of drawn artwork from fractions of the picture's side. Points pass
 * through at and lengths are multiplied by side_, while rectangles are taken in painter units
 * already. The arc functions share circle for their bounding square and negate their angles,
 * because Qt counts positive degrees the other way.
 */
#include "core/artwork/ArtworkCanvas.h"

namespace tarnwick {

QPainterPath ArtworkCanvas::polyline(std::initializer_list<QPointF> points, bool closed) const
{
    QPainterPath path;
    for (const QPointF& point : points) {
        if (path.elementCount() == 0)
            path.moveTo(at(point.x(), point.y()));
        else
            path.lineTo(at(point.x(), point.y()));
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// Only the corner is a fraction: on a side of 200, 0.1 gives a radius of 20. A corner of 0 or less
// gives a plain rectangle.
QPainterPath ArtworkCanvas::rounded(const QRectF& rect, double corner) const
{
    QPainterPath path;
    if (corner > 0)
        path.addRoundedRect(rect, corner * side_, corner * side_);
    else
        path.addRect(rect);
    return path;
}

QPainterPath ArtworkCanvas::oval(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

QRectF ArtworkCanvas::circle(QPointF centre, double radius) const
{
    const QPointF middle = at(centre.x(), centre.y());
    return {middle - QPointF(radius * side_, radius * side_), QSizeF(2 * radius * side_, 2 * radius * side_)};
}

QPainterPath ArtworkCanvas::arc(QPointF centre, double radius, double from, double to) const
{
    QPainterPath path;
    // Moves to the arc's start first; otherwise arcTo would draw a line to it from the path's
    // origin.
    path.arcMoveTo(circle(centre, radius), -from);
    path.arcTo(circle(centre, radius), -from, -(to - from));
    return path;
}

QPainterPath ArtworkCanvas::sector(QPointF centre, double radius, double from, double to) const
{
    // Starting at the centre makes arcTo draw the first straight edge, and closing the path draws
    // the second.
    QPainterPath path(at(centre.x(), centre.y()));
    path.arcTo(circle(centre, radius), -from, -(to - from));
    path.closeSubpath();
    return path;
}

QPainterPath ArtworkCanvas::ringSector(QPointF centre, double outer, double inner, double from, double span) const
{
    QPainterPath path;
    path.arcMoveTo(circle(centre, outer), -from);
    path.arcTo(circle(centre, outer), -from, -span);
    // The inner arc runs backwards from the end angle, so the line joining the arcs is one edge
    // and closing adds the other. From 0 with a span of 90, the outer arc goes from 0 to -90 and
    // the inner one from -90 back to 0.
    path.arcTo(circle(centre, inner), -(from + span), span);
    path.closeSubpath();
    return path;
}

} // namespace tarnwick
