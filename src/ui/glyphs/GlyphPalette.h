#pragma once

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

// The program's own glyphs, drawn in code: the colours every drawing is
// given, the type of a drawing and of a table of them.
namespace tarnwick::Glyphs {

// The colours handed to one drawing, made afresh for each: `ink` draws
// outlines and most shapes; red, yellow and blue are the fixed primaries
// (muted in the bauhaus style with glass, the same in dark and light);
// `selected` says the glyph sits on a selected row.
struct Palette {
    QColor ink;
    QColor red;
    QColor yellow;
    QColor blue;
    bool selected = false;
};

// The palette of the current theme: the given ink, else the theme's text
// colour for the current appearance, and the theme's primaries
// (Theme::recordRed, signalYellow, signalBlue).
Palette palette(const std::optional<QColor>& ink, bool selected);

// One drawing: paints into the painter, inside the glyph box (a square in
// the painter's coordinates), with the palette's colours. It keeps no state
// and draws wherever it is called.
using Drawer = std::function<void(QPainter& painter, const QRectF& box, const Palette& palette)>;

// Symbol names to drawings; built once and read-only afterwards.
using Table = QHash<QString, Drawer>;

} // namespace tarnwick::Glyphs
