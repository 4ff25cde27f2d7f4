/*
 * Turns theme colours into faded ones, either at once or through a function that resolves them on
 * each call.
 */
#include "ui/deck/DeckColors.h"

#include "core/theme/ThemeRoles.h"

namespace tarnwick::DeckColors {

QColor at(const QColor& colour, double opacity)
{
    QColor faded = colour;
    faded.setAlphaF(float(colour.alphaF() * opacity));
    return faded;
}

std::function<QColor()> role(const AdaptiveColor& colour, double opacity)
{
    // Holds a reference to the role, so the role must outlive the returned function.
    return [&colour, opacity] { return at(colour.resolve(), opacity); };
}

QColor raised() { return Theme::resolved().glass ? Theme::glassElevated().resolve() : Theme::elevated().resolve(); }

} // namespace tarnwick::DeckColors
