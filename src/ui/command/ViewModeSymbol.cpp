/*
 * Maps each view mode to a fixed glyph name, so the toolbar buttons and the menu icon show the
 * same symbol.
 */
#include "ui/command/ViewModeSymbol.h"

namespace tarnwick {

QString viewModeSymbol(ViewMode mode)
{
    switch (mode) {
    case ViewMode::list: return QStringLiteral("list.bullet");
    case ViewMode::icons: return QStringLiteral("square.grid.2x2");
    case ViewMode::images: return QStringLiteral("photo");
    case ViewMode::video: return QStringLiteral("film");
    case ViewMode::slides: return QStringLiteral("rectangle.stack");
    case ViewMode::preview: return QStringLiteral("sidebar.right");
    }
    // There is no default case above, so a compiler can warn of a mode left out.
    Q_UNREACHABLE();
}

} // namespace tarnwick
