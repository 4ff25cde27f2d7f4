#pragma once

namespace tarnwick::Glyphs {

// Gives the glyph image the base tables of the instrument and teenage
// styles (the bauhaus one it has from the start). The program calls it once
// at start, before any window draws a glyph; the tables themselves are built
// when a style first draws.
void registerDrawnStyles();

} // namespace tarnwick::Glyphs
