/*
 * Draws an arrow into a transparent picture just large enough for it and returns that picture with
 * its place on the canvas. Sizes are checked before any pixels are allocated.
 */
#include "capture/studio/StudioArrow.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace tarnwick::StudioRender {

namespace {

constexpr double kLargestSide = 8000;
constexpr double kHeadHalfAngle = 0.45;

QPointF along(double angle, double length) { return {std::cos(angle) * length, std::sin(angle) * length}; }

} // namespace

std::optional<StudioPicture> arrowPicture(const QColor& color, QPointF from, QPointF to, double lineWidth)
{
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    if (!(length > 2 * lineWidth))
        return std::nullopt;
    const double margin = 4 * lineWidth;
    const QRectF reach = QRectF(from, to).normalized().adjusted(-margin, -margin, margin, margin);
    // Tested before rounding, as huge or NaN coordinates have no valid whole-pixel rectangle; the
    // negated form rejects NaN too.
    if (!(reach.width() < kLargestSide && reach.height() < kLargestSide))
        return std::nullopt;
    const QRect box = reach.toAlignedRect();
    // Rounding outwards can push a side just under the limit up to it.
    if (box.width() >= kLargestSide || box.height() >= kLargestSide || box.isEmpty())
        return std::nullopt;
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    // At width 10, a length of 100 gives a head of 32, while a length of 40 gives 18, so a short
    // arrow keeps a visible shaft.
    const double head = std::min(0.45 * length, 3.2 * lineWidth);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets the drawing below use canvas coordinates unchanged.
    painter.translate(-box.topLeft());
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // The shaft ends inside the head, leaving no gap, and far enough back that its round cap does
    // not poke past the tip.
    painter.drawLine(from, to - along(angle, 0.8 * head));
    QPainterPath tip;
    tip.addPolygon(QPolygonF{to, to - along(angle - kHeadHalfAngle, head), to - along(angle + kHeadHalfAngle, head)});
    tip.closeSubpath();
    tip.setFillRule(Qt::WindingFill);
    painter.fillPath(tip, color);
    painter.end();
    return StudioPicture{std::move(image), QRectF(box), 1};
}

} // namespace tarnwick::StudioRender
