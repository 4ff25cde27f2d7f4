#pragma once

#include "core/files/FileKind.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <optional>

// The instrument style's file icons: a dark or light rounded tile with one
// motif per kind (dial ticks, bars, a grid, simple shapes) or a short
// lower-case label, in signal orange and one ink. Every measure is a
// fraction of the side S. Tile, edge and ink are resolved when drawn
// (Theme::isDark), so a picture drawn again after the appearance changed
// shows the other appearance. Any thread; nothing is kept.
namespace tarnwick::InstrumentFileIcon {

// Draws the kind into the square `rect`; a folder takes `folderColor`,
// orange without one.
void draw(QPainter& painter, FileKind kind, const std::optional<QColor>& folderColor, const QRectF& rect);

QColor tileFill();
QColor tileEdge();
QColor ink();
// The signal orange, the same in both appearances.
QColor orange();

// S / 18 rounded, halves away from zero, at least 1.
double lineWidth(double side);

} // namespace tarnwick::InstrumentFileIcon
