#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>

// The shadow under an icon: a copy of the icon's shape in one colour,
// softened by the separable blur, drawn with no offset.
namespace tarnwick::IconShadow {

// Draws the shadow of what `drawIcon` paints into `rect` (its frame, in the
// painter's coordinates), `radius` points soft at `opacity`; nothing for a
// radius or opacity of 0 or less. The icon itself is not drawn.
void paint(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&, const QRectF&)>& drawIcon,
           const QColor& color, double radius, double opacity);

// The same, kept: the blurred shadow is made once per `key` (which must name
// everything `drawIcon` draws) with the size, colour, radius and the
// device's pixel ratio, and drawn from a bounded cache after that, so a
// view that draws many icons again and again blurs each only once.
void paintCached(QPainter& painter, const QRectF& rect, const QString& key,
                 const std::function<void(QPainter&, const QRectF&)>& drawIcon, const QColor& color, double radius,
                 double opacity);

} // namespace tarnwick::IconShadow
