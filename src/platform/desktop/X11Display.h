#pragma once

namespace tarnwick::X11Display {

// The screen number DISPLAY names (":1.2" is 2), 0 when it names none. Any
// thread.
int defaultScreen();

} // namespace tarnwick::X11Display
