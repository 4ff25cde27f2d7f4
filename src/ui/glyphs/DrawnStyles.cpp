/*
 * Registers each style's table function by address, so this step itself builds no table and draws
 * nothing.
 */
#include "ui/glyphs/DrawnStyles.h"

#include "ui/glyphs/GlyphArtwork.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/TeenageGlyphs.h"

namespace tarnwick::Glyphs {

void registerDrawnStyles()
{
    GlyphImage::registerBaseTable(ThemeStyle::instrument, &GlyphArtwork::table);
    GlyphImage::registerBaseTable(ThemeStyle::teenage, &TeenageGlyphs::table);
}

} // namespace tarnwick::Glyphs
