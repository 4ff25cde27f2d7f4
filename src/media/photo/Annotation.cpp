/*
 * Names the markup tools and gives a drawn mark its hit test and its equality. The hit test picks
 * one of three shapes by tool: a box for text, a segment for two-point shapes, and the sampled
 * points for the rest.
 */
#include "media/photo/Annotation.h"

#include "media/photo/AnnotationRenderer.h"
#include "media/photo/PhotoText.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

QString DrawTool::title() const
{
    switch (value_) {
    case pen: return localized(QStringLiteral("Draw"));
    case line: return localized(QStringLiteral("Line"));
    case arrow: return localized(QStringLiteral("Arrow"));
    case rect: return localized(QStringLiteral("Rectangle"));
    case ellipse: return localized(QStringLiteral("Ellipse"));
    case text: return localized(QStringLiteral("Text"));
    case eraser: return localized(QStringLiteral("Erase"));
    }
    // A new tool needs its own case above, since running into this line is undefined behaviour.
    Q_UNREACHABLE();
}

bool DrawTool::isShape() const
{
    return value_ == line || value_ == arrow || value_ == rect || value_ == ellipse;
}

bool Annotation::hits(double x, double y, double tolerance) const
{
    // Thick marks are easier to hit.
    const double reach = std::max(tolerance, 2 * width);
    if (tool == DrawTool::text) {
        if (points.empty())
            return false;
        const PhotoPoint start = points.front();
        // An estimate without font metrics, one width per character. Five characters of width 4 at
        // (100, 50) with a tolerance of 6 have a reach of 8, so the box runs from 92 to 128 across
        // and from 34 to 62 down.
        const double characters = double(std::max<qsizetype>(1, PhotoText::characterCount(text)));
        const double left = start.x - reach;
        const double top = start.y - 2 * width - reach;
        const double right = start.x + characters * width + reach;
        const double bottom = start.y + width + reach;
        return x >= left && x < right && y >= top && y < bottom;
    }
    if (tool.isShape() && points.size() >= 2) {
        const PhotoPoint from = points[0];
        const PhotoPoint to = points[1];
        return AnnotationRenderer::distance(x, y, from.x, from.y, to.x, to.y) <= reach;
    }
    // A shape with fewer than two points ends up here too; a mark without points is never hit.
    return std::any_of(points.begin(), points.end(),
                       [&](PhotoPoint point) { return std::hypot(point.x - x, point.y - y) <= reach; });
}

bool Annotation::operator==(const Annotation& other) const
{
    return id == other.id && tool == other.tool && points == other.points && colorHex == other.colorHex
        && width == other.width && PhotoText::same(text, other.text);
}

} // namespace tarnwick
