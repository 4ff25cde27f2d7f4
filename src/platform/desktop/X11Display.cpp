/*
 * Lets xcb parse DISPLAY and keeps just the screen number, freeing the host text xcb allocated.
 */
#include "platform/desktop/X11Display.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace tarnwick {

int X11Display::defaultScreen()
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        return 0;
    std::free(host);
    return screen;
}

} // namespace tarnwick
