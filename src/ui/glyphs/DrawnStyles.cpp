#include "ui/glyphs/DrawnStyles.h"

#include "ui/glyphs/GlyphArtwork.h"
#include "ui/glyphs/GlyphImage.h"

namespace tarnwick::Glyphs {

void registerDrawnStyles()
{
    GlyphImage::registerBaseTable(ThemeStyle::instrument, &GlyphArtwork::table);
}

} // namespace tarnwick::Glyphs
