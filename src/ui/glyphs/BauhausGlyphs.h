#pragma once

#include "ui/glyphs/GlyphPalette.h"

// The bauhaus style's own icons: 64 symbol names drawn in code as a few
// flat shapes (triangles, bars, squares, discs, rings) in the ink, with one
// primary on some and white details painted on top of filled shapes. Every
// length is a fraction of the glyph box. No drawing reads `selected`.
namespace tarnwick::Glyphs {

// The table, built once on first use (any thread) and read-only after.
const Table& bauhaus();

// The two halves of the table, in the order of its name list: chevrons to
// "plus.circle.fill", then "eject.fill" to "chart.bar".
void addBauhausFirstSeries(Table& table);
void addBauhausSecondSeries(Table& table);

} // namespace tarnwick::Glyphs
