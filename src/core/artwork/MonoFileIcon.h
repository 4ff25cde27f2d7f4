#pragma once

#include "core/files/FileKind.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

// The mono style's file icons: thin line drawings in the theme's own text
// colour, the dark palette's when the appearance is dark (resolved when
// drawn), so a picture drawn again after a change shows the new colour.
// Folders take no colour of their own. Every measure is a fraction of the
// side S. Any thread; nothing is kept.
namespace tarnwick::MonoFileIcon {

void draw(QPainter& painter, FileKind kind, const QRectF& rect);

// The current theme's text colour for the current appearance.
QColor ink();

// The stroke width: max(1, floor(S / 14) / 1.2).
double strokeWidth(double side);

// A page with its dog-ear at the top right, in units of `size` from the
// rectangle's top-left corner.
void pageOutline(QPainter& painter, const QColor& colour, const QRectF& rect, double size, double lineWidth);

} // namespace tarnwick::MonoFileIcon
