#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace tarnwick {

// One top-level window of an X11 desktop, as its window manager lists it.
struct WindowListEntry {
    // The client window's id (what a capture of the window names).
    std::uint32_t id = 0;
    // _NET_WM_PID, when the window says which process it belongs to.
    std::optional<std::uint32_t> pid;
    // Whether it is an ordinary application window: _NET_WM_WINDOW_TYPE is
    // NORMAL or not set (docks, menus, desktops and dialogs of other types
    // are not).
    bool ordinary = true;
    // _NET_WM_WINDOW_OPACITY as 0…1, when set.
    std::optional<double> alpha;
    // Where the window shows, manager's frame included (_NET_FRAME_EXTENTS
    // around the client area), in the root window's pixels, top-left origin.
    QRect frame;
    // The class half of WM_CLASS (the application), and _NET_WM_NAME.
    QString className;
    QString name;

    friend bool operator==(const WindowListEntry&, const WindowListEntry&) = default;
};

// The desktop's windows, front-most first: the window manager's
// _NET_CLIENT_LIST_STACKING of the screen's root, read once (it lists bottom
// first) through EWMH. Empty when no manager publishes the list or the
// connection is null or broken; a window that went away while being read is
// left out. Any thread (an XCB connection may be shared between threads);
// it waits on the X server's answers, all asked for before the first is
// read, so a list costs a few round trips, not a few per window.
namespace WindowList {

std::vector<WindowListEntry> frontFirst(xcb_connection_t* connection, int screenNumber);

} // namespace WindowList

} // namespace tarnwick
