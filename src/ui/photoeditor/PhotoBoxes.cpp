/*
 * Works out a corner radius from the theme at each call.
 */
#include "ui/photoeditor/PhotoBoxes.h"

#include "core/theme/ThemeRoles.h"

namespace tarnwick::PhotoBoxes {

double radius()
{
    return Theme::isInstrument() ? 10 : Theme::isTeenage() ? 4 : 6;
}

} // namespace tarnwick::PhotoBoxes
