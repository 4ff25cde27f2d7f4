/*
 * Paints marks in list order and measures how far a point lies from a segment. draw() saves the
 * painter once and passes each mark to drawOne(), which sets the pen and brush and then picks the
 * drawing by tool. Marks with too few points for their tool are skipped there, so the helpers
 * below it can index the points without checking.
 */
#include "media/photo/AnnotationRenderer.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnwick::AnnotationRenderer {
namespace {

// Takes the low 24 bits and ignores the rest: 0xFF8000 gives red 255, green 128, blue 0.
QColor opaque(std::uint32_t hex)
{
    return QColor(int(hex >> 16 & 0xFF), int(hex >> 8 & 0xFF), int(hex & 0xFF));
}

// Opposite corners in any order.
QRectF spanned(PhotoPoint first, PhotoPoint second)
{
    // Corners (8, 2) and (3, 9) give the origin (3, 2) and the size 5 × 7, so neither side is ever
    // negative.
    return QRectF(std::min(first.x, second.x), std::min(first.y, second.y), std::abs(first.x - second.x),
                  std::abs(first.y - second.y));
}

void drawArrow(QPainter& painter, PhotoPoint from, PhotoPoint to, double width, const QColor& colour,
               double leastHead)
{
    painter.drawLine(from.toQPointF(), to.toQPointF());
    // The barbs are laid back from the tip, π/7 (about 25.7°) to each side of the shaft. From (0,
    // 0) to (100, 0) at width 4 and a least head of 10, the length is 16 and the barbs end near
    // (85.6, 6.9) and (85.6, −6.9). When both points coincide the angle is 0 and the head points
    // right.
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    const double length = std::max(leastHead, 4 * width);
    const double spread = std::numbers::pi / 7;
    QPainterPath head;
    head.setFillRule(Qt::WindingFill);
    head.moveTo(to.toQPointF());
    head.lineTo(to.x - length * std::cos(angle - spread), to.y - length * std::sin(angle - spread));
    head.lineTo(to.x - length * std::cos(angle + spread), to.y - length * std::sin(angle + spread));
    head.closeSubpath();
    painter.fillPath(head, colour);
}

void drawStroke(QPainter& painter, const std::vector<PhotoPoint>& points, double width, const QColor& colour)
{
    // A path of a single moveTo has no line to paint, so a lone point becomes a filled disc as
    // wide as the stroke.
    if (points.size() == 1) {
        QPainterPath dot;
        dot.addEllipse(points.front().toQPointF(), width / 2, width / 2);
        painter.fillPath(dot, colour);
        return;
    }
    QPainterPath line;
    line.moveTo(points.front().toQPointF());
    for (size_t index = 1; index < points.size(); ++index)
        line.lineTo(points[index].toQPointF());
    painter.drawPath(line);
}

void drawOne(const Annotation& annotation, QPainter& painter, double leastHead)
{
    const QColor colour = opaque(annotation.colorHex);
    painter.setPen(QPen(colour, annotation.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this a brush left on the painter would fill rectangles and ellipses, and the area a
    // stroke's path encloses.
    painter.setBrush(Qt::NoBrush);
    const std::vector<PhotoPoint>& points = annotation.points;
    const bool twoPoints = points.size() >= 2;
    switch (annotation.tool) {
    case DrawTool::line:
        if (twoPoints)
            painter.drawLine(points[0].toQPointF(), points[1].toQPointF());
        break;
    case DrawTool::arrow:
        if (twoPoints)
            drawArrow(painter, points[0], points[1], annotation.width, colour, leastHead);
        break;
    case DrawTool::rect:
        if (twoPoints)
            painter.drawRect(spanned(points[0], points[1]));
        break;
    case DrawTool::ellipse:
        if (twoPoints)
            painter.drawEllipse(spanned(points[0], points[1]));
        break;
    case DrawTool::text:
        if (!points.empty() && !annotation.text.isEmpty())
            drawText(annotation, painter, points[0].x, points[0].y);
        break;
    case DrawTool::pen:
    case DrawTool::eraser:
        if (!points.empty())
            drawStroke(painter, points, annotation.width, colour);
        break;
    }
}

// The system's face at the text's size in canvas pixels, whatever
// resolution the bitmap states.
QFont textFont(const Annotation& annotation, const QPainter& painter)
{
    QFont font;
    font.setWeight(QFont::DemiBold);
    // Qt takes points, 1/72 inch, and scales them by the device's resolution, so the division
    // cancels that out: width 4 asks for 16 pixels, which at 96 dpi is 12 points.
    const double pixels = std::max(12.0, 4 * annotation.width);
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    font.setPointSizeF(pixels * 72 / (dpi > 0 ? dpi : 72));
    return font;
}

} // namespace

void draw(const std::vector<Annotation>& annotations, QPainter& painter, double leastHead)
{
    if (annotations.empty())
        return;
    // One save is enough for the whole list because each mark sets its own pen and brush.
    // drawText() saves again, as it changes the font and can be called on its own.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Annotation& annotation : annotations)
        drawOne(annotation, painter, leastHead);
    painter.restore();
}

void drawText(const Annotation& annotation, QPainter& painter, double x, double y)
{
    painter.save();
    painter.setFont(textFont(annotation, painter));
    painter.setPen(opaque(annotation.colorHex));
    painter.drawText(QPointF(x, y), annotation.text);
    painter.restore();
}

double distance(double x, double y, double fromX, double fromY, double toX, double toY)
{
    const double dx = toX - fromX;
    const double dy = toY - fromY;
    const double squared = dx * dx + dy * dy;
    double nearestX = fromX;
    double nearestY = fromY;
    // Two equal points would divide by zero below; the distance is then the one to that point.
    if (squared > 0) {
        // Projects the point onto the line, as a share of its length, and clamps it to the ends.
        // For (15, 3) and the segment from (0, 0) to (10, 0) the share is 1.5, clamped to 1, so
        // the distance is measured to (10, 0) and is about 5.83.
        const double along = std::clamp(((x - fromX) * dx + (y - fromY) * dy) / squared, 0.0, 1.0);
        nearestX = fromX + along * dx;
        nearestY = fromY + along * dy;
    }
    return std::hypot(x - nearestX, y - nearestY);
}

} // namespace tarnwick::AnnotationRenderer
