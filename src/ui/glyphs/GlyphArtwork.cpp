/*
 * Builds the instrument style's table and holds the drawing kit its entries share. Helpers take
 * the target rectangle and place unit coordinates through `point`, so the paths they return are
 * already in painter coordinates, ready for a fill or for a stroke with `pen`. The first call of
 * `table` runs both group functions, which only store drawers; painting happens later, when a
 * drawer is called with a painter and a rectangle.
 */
#include "ui/glyphs/GlyphArtwork.h"

#include "core/artwork/ArtworkText.h"
#include "core/theme/ThemeRoles.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnwick::GlyphArtwork {

const Glyphs::Table& table()
{
    // Initialisation of a local static runs once, and threads arriving meanwhile wait for it, so
    // no caller sees a half-filled table.
    static const Glyphs::Table glyphs = [] {
        Glyphs::Table built;
        // Room for the 29 entries of the first group and the 35 of the second.
        built.reserve(64);
        addFirstGroup(built);
        addSecondGroup(built);
        return built;
    }();
    return glyphs;
}

// The clamp takes over below a width of about 10.8: a width of 10 gives 1.3, raised to 1.4, while
// 20 gives 2.6.
double lineWidth(const QRectF& rect) { return std::max(0.13 * rect.width(), 1.4); }

QPointF point(const QRectF& rect, double u, double v)
{
    return {rect.left() + u * rect.width(), rect.top() + v * rect.height()};
}

QRectF box(const QRectF& rect, double u, double v, double w, double h)
{
    return {point(rect, u, v), QSizeF(w * rect.width(), h * rect.height())};
}

QPainterPath polyline(std::span<const QPointF> points, bool closed, const QRectF& rect)
{
    QPainterPath path;
    // Calling `front()` on an empty span is undefined, so an empty list must leave here.
    if (points.empty())
        return path;
    path.moveTo(point(rect, points.front().x(), points.front().y()));
    for (const QPointF& next : points.subspan(1))
        path.lineTo(point(rect, next.x(), next.y()));
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath polyline(std::initializer_list<QPointF> points, bool closed, const QRectF& rect)
{
    return polyline(std::span<const QPointF>(points.begin(), points.size()), closed, rect);
}

QPainterPath rounded(const QRectF& rect, double x, double y, double w, double h, double r)
{
    QPainterPath path;
    const double radius = r * rect.width();
    path.addRoundedRect(box(rect, x, y, w, h), radius, radius);
    return path;
}

QPainterPath ellipse(const QRectF& rect, double x, double y, double w, double h)
{
    QPainterPath path;
    path.addEllipse(box(rect, x, y, w, h));
    return path;
}

void addArc(QPainterPath& path, const QRectF& rect, QPointF centre, double radius, double from, double to)
{
    const double r = radius * rect.width();
    const QPointF middle = point(rect, centre.x(), centre.y());
    // Both sides come from the width-based radius, so the arc stays circular in a rectangle that
    // is not square.
    const QRectF circle(middle - QPointF(r, r), QSizeF(2 * r, 2 * r));
    // Qt counts degrees the other way round: toward -y on screen.
    if (path.elementCount() == 0)
        path.arcMoveTo(circle, -from);
    // Start and sweep are both negated: 90 to 270 becomes start -90, sweep -180, running from the
    // bottom through the left side to the top.
    path.arcTo(circle, -from, -(to - from));
}

QPen pen(const QRectF& rect, const QColor& colour, double factor)
{
    QPen made(colour, factor * lineWidth(rect), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    made.setMiterLimit(10);
    return made;
}

void drawChevron(QPainter& painter, const QRectF& rect, const Glyphs::Palette& palette,
                 std::span<const QPointF, 3> points)
{
    painter.strokePath(polyline(points, false, rect), pen(rect, palette.ink, 1));
}

QPainterPath starPath(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(point(rect, 0.5, 0.06));
    for (int i = 1; i <= 9; ++i) {
        // Vertices lie 36° apart, counted from straight up. For i = 2 the angle is -18° at the
        // outer radius, which gives about (0.918, 0.364).
        const double angle = i * std::numbers::pi / 5 - std::numbers::pi / 2;
        const double radius = i % 2 == 1 ? 0.19 : 0.44;
        path.lineTo(point(rect, 0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle)));
    }
    path.closeSubpath();
    return path;
}

void strokePair(QPainter& painter, const QColor& ink, std::span<const QPointF> first,
                std::span<const QPointF> second, const QRectF& rect)
{
    painter.strokePath(polyline(first, false, rect), pen(rect, ink, 1));
    painter.strokePath(polyline(second, false, rect), pen(rect, ink, 1));
}

void digitSquare(QPainter& painter, const QColor& ink, QChar digit, const QRectF& rect)
{
    painter.fillPath(rounded(rect, 0.06, 0.06, 0.88, 0.88, 0.22), ink);
    const double size = 0.62 * rect.width();
    const QFont font = ArtworkText::font({{QStringLiteral("HelveticaNeue-Medium"), size}}, size, QFont::Medium, painter);
    ArtworkText::drawCentred(painter, QString(digit), font, base(), rect.center());
}

QColor accent() { return Theme::accent(); }

QColor base() { return Theme::base().resolve(); }

} // namespace tarnwick::GlyphArtwork
