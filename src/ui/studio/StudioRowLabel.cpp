/*
 * Localises the title and passes it to ThemeText with one fixed style.
 */
#include "ui/studio/StudioRowLabel.h"

#include "platform/text/Localization.h"

namespace tarnwick {

StudioRowLabel::StudioRowLabel(const QString& title, QWidget* parent)
    : ThemeText({.size = 13, .tracking = true}, localized(title), parent)
{
}

} // namespace tarnwick
