#pragma once

#include "core/artwork/TeenageArtwork.h"
#include "ui/glyphs/GlyphPalette.h"

#include <QChar>
#include <QColor>
#include <QPainter>
#include <QRectF>

// The teenage style's glyphs, the hardware look: three sources laid over
// one another, a later one replacing an earlier entry of the same name.
//  1. Every bauhaus glyph, its primaries turned into the hardware colours.
//  2. 31 plates drawn here: filled shapes in the ink and the hardware
//     colours with holes punched out of them (no stroke anywhere).
//  3. With the user's illustration sheet (TeenageArtwork::shared, read
//     once at start): 33 icons of the sheet as rasters, some turned or
//     mirrored; the two warning triangles come only from here.
// Without the sheet the table holds 64 names, with it 66.
//
// Holes are punched with destination-out on a layer of the glyph's own, so
// they show what lies under the glyph, never erase it. Plates work in the
// unit coordinates of the instrument glyphs (x with the width, y with the
// height, radii with the width).
namespace tarnwick::TeenageGlyphs {

// The hardware colours.
QColor hardwareRed();     // #E52817
QColor hardwareOrange();  // #F15A22
QColor hardwareBlue();    // #5394B5
QColor hardwareMagenta(); // #BC487D

// The table over the sheet read at start; built once on first use (any
// thread) and never changed, whatever happens to the file later.
const Glyphs::Table& table();
// The table as it is built over `sheet` (none: drawn and recoloured only).
Glyphs::Table build(const TeenageArtwork* sheet);

// The palette a recoloured glyph draws with: the ink and `selected` kept,
// red, yellow and blue the hardware red, orange and blue.
Glyphs::Palette hardwarePalette(const QColor& ink, bool selected);
// A bauhaus drawing that draws with the hardware palette.
Glyphs::Drawer recoloured(Glyphs::Drawer drawer);

// One icon of the sheet as a glyph: turned by `degrees` clockwise about
// the rectangle's centre, after mirroring left to right when asked.
struct Art {
    TeenageArtwork::Icon icon;
    double degrees = 0;
    bool mirrored = false;
};

// Draws `art` from `sheet` into `rect`: nothing without a sheet. Selected,
// it stands on a black key (corner radius 0.14 × width) and is drawn 0.14
// of the width and of the height in from its edges, in the dark variant;
// unselected it takes the variant of the current appearance. The raster
// is square, `artPixels` on a side, and covers the rectangle.
void drawArt(const TeenageArtwork* sheet, const Art& art, QPainter& painter, const QRectF& rect,
             const Glyphs::Palette& palette);
// The raster side for a drawing `width` points wide on a device of
// `deviceScale`: the width at a scale of at least 2, rounded up.
int artPixels(double width, double deviceScale);

// A digit key: a plate in `accent` offset to the lower right behind an
// ink plate, the digit punched through both where it reaches, at 0.52 ×
// width in "Technotype34_EP-series_FX-MIC-Bold", else in the system font
// at 0.48 × width, heavy.
Glyphs::Drawer digitKey(QChar digit, const QColor& accent);

// The 31 drawn plates, the four digit keys among them.
const Glyphs::Table& plates();

} // namespace tarnwick::TeenageGlyphs
