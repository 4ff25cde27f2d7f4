#pragma once

#include "core/theme/ThemeColor.h"

#include <QStringView>

#include <optional>

namespace tarnwick {

// The fixed colour of a sidebar place's glyph, by the glyph's exact name
// ("house", "trash", ...); any other name, a ".fill" variant included, has
// none. The same in every appearance and never boosted; the sidebar leaves
// it out in the bauhaus and teenage styles.
std::optional<ThemeColor> sidebarSymbolTint(QStringView symbolName);

} // namespace tarnwick
