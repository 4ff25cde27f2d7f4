/*
 * Finds a glyph's colour by a linear search through a fixed table.
 */
#include "core/theme/SidebarSymbolTint.h"

#include <array>
#include <utility>

namespace tarnwick {

std::optional<ThemeColor> sidebarSymbolTint(QStringView symbolName)
{
    // Keep the count equal to the rows: a larger one leaves null names at the end, which an empty
    // symbolName would match, returning colour 0.
    static constexpr std::array<std::pair<const char16_t*, ThemeColor>, 12> tints{{
        {u"menubar.dock.rectangle", 0x3B9DFF},
        {u"arrow.down.circle", 0x3B9DFF},
        {u"doc.text", 0x35C6C0},
        {u"house", 0xFF9F2E},
        {u"app.badge", 0xB57BFF},
        {u"internaldrive", 0x4FB6FF},
        {u"externaldrive", 0x4FB6FF},
        {u"cloud", 0x4FB6FF},
        {u"server.rack", 0x4FB6FF},
        {u"person.crop.square", 0xE8B44A},
        {u"clock", 0xFF8A3D},
        {u"trash", 0xFF5A4F},
    }};
    for (const auto& [name, tint] : tints)
        if (symbolName == QStringView(name))
            return tint;
    return std::nullopt;
}

} // namespace tarnwick
