/*
 * Builds two shapes, a bell and a camera, as paths scaled to the given rectangle, and wraps them
 * in three table entries. The two bell entries share one path, stroked in one and filled in the
 * other, so an edit to its points changes both.
 */
#include "ui/glyphs/MeetingGlyphs.h"

#include <QPainterPath>
#include <QPen>

namespace tarnwick::MeetingGlyphs {
namespace {

// A point of the rectangle, x and y scaled apart.
struct Frame {
    QRectF r;
    QPointF at(double fx, double fy) const { return {r.left() + fx * r.width(), r.top() + fy * r.height()}; }
    QRectF box(double fx, double fy, double fw, double fh) const
    {
        return {at(fx, fy), QSizeF(fw * r.width(), fh * r.height())};
    }
};

QPainterPath bell(const QRectF& rect)
{
    const Frame f{rect};
    QPainterPath path(f.at(0.50, 0.08));
    path.setFillRule(Qt::WindingFill);
    path.cubicTo(f.at(0.30, 0.08), f.at(0.22, 0.24), f.at(0.22, 0.42));
    path.lineTo(f.at(0.22, 0.62));
    path.lineTo(f.at(0.10, 0.76));
    path.lineTo(f.at(0.90, 0.76));
    path.lineTo(f.at(0.78, 0.62));
    path.lineTo(f.at(0.78, 0.42));
    path.cubicTo(f.at(0.78, 0.24), f.at(0.70, 0.08), f.at(0.50, 0.08));
    path.closeSubpath();
    // The clapper.
    path.addEllipse(f.box(0.38, 0.80, 0.24, 0.14));
    return path;
}

QPainterPath camera(const QRectF& rect)
{
    const Frame f{rect};
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Qt has no continuous corners; a circular corner of the same radius
    // comes closest.
    const double radius = 0.08 * rect.width();
    path.addRoundedRect(f.box(0.05, 0.25, 0.62, 0.50), radius, radius);
    // The body ends at 0.05 + 0.62 = 0.67 of the width, so starting this side piece at 0.70 leaves
    // a gap of 0.03 between the two parts.
    path.moveTo(f.at(0.70, 0.44));
    path.lineTo(f.at(0.95, 0.28));
    path.lineTo(f.at(0.95, 0.72));
    path.lineTo(f.at(0.70, 0.56));
    path.closeSubpath();
    return path;
}

} // namespace

const Glyphs::Table& table()
{
    static const Glyphs::Table glyphs{
        {QStringLiteral("bell"),
         [](QPainter& p, const QRectF& r, const Glyphs::Palette& c) {
             // The stroke follows the rectangle's width alone. In a 100 by 100 square it is 9
             // wide, 4.5 to each side of the path, so the strokes of the base at 76 and of the
             // clapper's top at 80 run into each other.
             p.strokePath(bell(r), QPen(c.ink, 0.09 * r.width(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
         }},
        {QStringLiteral("bell.fill"),
         [](QPainter& p, const QRectF& r, const Glyphs::Palette& c) { p.fillPath(bell(r), c.ink); }},
        {QStringLiteral("video.fill"),
         [](QPainter& p, const QRectF& r, const Glyphs::Palette& c) { p.fillPath(camera(r), c.ink); }},
    };
    return glyphs;
}

} // namespace tarnwick::MeetingGlyphs
