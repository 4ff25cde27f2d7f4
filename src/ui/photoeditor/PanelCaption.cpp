/*
 * Makes a new caption without a parent; its colour is passed as a function that resolves the
 * theme's ink.
 */
#include "ui/photoeditor/PanelCaption.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

namespace tarnwick {

ThemeText* panelCaption(const QString& text)
{
    return new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                          .wraps = true},
                         text);
}

} // namespace tarnwick
