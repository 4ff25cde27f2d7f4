#pragma once

namespace tarnwick {

// Whether a window manager places, maximises and moves the program's
// windows: on X11 only while one announces itself on the root window
// (_NET_SUPPORTING_WM_CHECK); on every other platform the platform itself
// does it. A bare X server has none, and frameless windows then move and
// zoom themselves. Main thread.
bool windowManagerRuns();

} // namespace tarnwick
