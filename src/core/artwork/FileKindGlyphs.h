#pragma once

#include "core/files/FileKind.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <optional>

// The bauhaus style's picture of every file kind: squares, triangles,
// circles, bars and a few letters in flat colours, every length a fraction
// of the square's side, so one picture serves every size. The caller makes
// the square image (top-left origin) and caches it per kind, tint, size
// and theme look.
//
// Colours are read when drawn: ink and paper follow the appearance
// (Theme::isDark), red, yellow and blue the theme's signal colours (muted
// in the bauhaus style with glass). Any thread.
namespace tarnwick::FileKindGlyphs {

// Draws the kind into `rect` (a square); the tint colours only the folder,
// which is blue without one. Returns true.
bool draw(QPainter& painter, FileKind kind, const std::optional<QColor>& tint, const QRectF& rect);

QColor ink();
QColor paper();
QColor red();
QColor yellow();
QColor blue();

// The border width at a side: side / 16 rounded, halves away from zero, at
// least 1.
double lineWidth(double side);

// The paper sheet of the document pictures, with a coloured band across its
// top when one is given.
void drawSheet(QPainter& painter, const QRectF& rect, const std::optional<QColor>& band, double lineWidth);

} // namespace tarnwick::FileKindGlyphs
