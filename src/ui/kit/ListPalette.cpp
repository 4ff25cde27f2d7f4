/*
 * Recolours the caller's palette, taken by value, and returns it; roles not set here keep the
 * caller's colours.
 */
#include "ui/kit/ListPalette.h"

#include "core/theme/ThemeRoles.h"

namespace tarnwick {

QPalette listPalette(QPalette palette)
{
    const QColor pane = Theme::pane().resolve();
    const QColor stroke = Theme::stroke().resolve();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
        palette.setColor(role, pane);
    palette.setColor(QPalette::Button, Theme::elevated().resolve());
    for (const QPalette::ColorRole role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark})
        palette.setColor(role, stroke);
    palette.setColor(QPalette::Shadow, Theme::islandShadow().resolve());
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, Theme::text().resolve());
    return palette;
}

} // namespace tarnwick
