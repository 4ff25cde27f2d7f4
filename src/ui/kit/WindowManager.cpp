/*
 * Answers whether windows are managed for the program: true at once off X11, otherwise by asking
 * the X server for a property on the root window. Each call asks anew and waits for the replies,
 * so the answer follows a manager that starts or quits.
 */
#include "ui/kit/WindowManager.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarnwick {
namespace {

// xcb hands over replies allocated with malloc, which the caller must free.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

bool x11WindowManagerRuns(xcb_connection_t* connection)
{
    static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks only for an existing atom; if no client ever created the name, the reply is
    // XCB_NONE.
    const Owned<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kCheck), kCheck), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_NONE)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    const Owned<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    // A missing property comes back as a reply of type none, so the type is checked; a window id
    // takes 4 bytes.
    return property && property->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(property.get()) >= 4;
}

} // namespace

bool windowManagerRuns()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb")))
        return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->connection() && x11WindowManagerRuns(x11->connection());
}

} // namespace tarnwick
