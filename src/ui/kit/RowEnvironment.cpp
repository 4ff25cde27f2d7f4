/*
 * Gathers what a list hands down into a RowContext and picks the text ink from it. The cell
 * overload reads the selection from the environment and leaves the rest to the delegate overload.
 */
#include "ui/kit/RowEnvironment.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ViewEnvironment.h"

namespace tarnwick {

RowContext RowContext::of(const QWidget& cell)
{
    return of(cell, ViewEnvironment::value<RowSelectedKey>(cell));
}

RowContext RowContext::of(const QWidget& list, bool selected)
{
    const PaneFocus* focus = ViewEnvironment::value<PaneFocusKey>(list);
    return {selected, focus ? focus : &PaneFocus::shared(), ViewEnvironment::value<ListScaleKey>(list)};
}

QColor RowContext::textInk(bool dim) const
{
    // Tested before dim, so a dim row in the active selection still gets the selection ink.
    if (active())
        return Theme::ink(&ThemePalette::selectionText, rgbColor(Theme::onAccentRGB()));
    if (dim)
        return Theme::ink(&ThemePalette::fileTextDim,
                          Theme::adaptive(Theme::secondaryTextDarkRGB(), Theme::secondaryTextLightRGB()).resolve());
    return Theme::ink(&ThemePalette::fileText, Theme::text().resolve());
}

} // namespace tarnwick
