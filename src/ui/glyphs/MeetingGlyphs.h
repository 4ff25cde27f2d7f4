#pragma once

#include "ui/glyphs/GlyphPalette.h"

// The meeting button's three icons, drawn in code in the palette's ink:
// "bell" (the bell outlined), "bell.fill" (the bell filled) and
// "video.fill" (a camera filled). Every drawn style's table takes them in.
// Points are fractions of the rectangle's width and height each, so a wide
// rectangle stretches the glyph.
namespace tarnwick::MeetingGlyphs {

// The table of the three, built once on first use (any thread).
const Glyphs::Table& table();

} // namespace tarnwick::MeetingGlyphs
