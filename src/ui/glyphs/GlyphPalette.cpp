/*
 * Gathers one drawing's colours from the theme on each call; a given ink replaces only the text
 * colour.
 */
#include "ui/glyphs/GlyphPalette.h"

#include "core/theme/ThemeRoles.h"

namespace tarnwick::Glyphs {

Palette palette(const std::optional<QColor>& ink, bool selected)
{
    return {ink.value_or(Theme::text().resolve()), Theme::recordRed(), Theme::signalYellow(), Theme::signalBlue(),
            selected};
}

} // namespace tarnwick::Glyphs
