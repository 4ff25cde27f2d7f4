#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <functional>

// The shadow under an icon: a copy of the icon's shape in one colour,
// softened by the separable blur, drawn with no offset.
namespace tarnwick::IconShadow {

// Draws the shadow of what `drawIcon` paints into `rect` (its frame, in the
// painter's coordinates), `radius` points soft at `opacity`; nothing for a
// radius or opacity of 0 or less. The icon itself is not drawn.
void paint(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&, const QRectF&)>& drawIcon,
           const QColor& color, double radius, double opacity);

} // namespace tarnwick::IconShadow
