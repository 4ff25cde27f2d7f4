/*
 * Lists the windows that an X11 window manager reports, the front one first, with their frame,
 * process, kind, opacity, title and class. frontFirst() prepares the EWMH atoms, reads the
 * stacking list of the root window, sends the requests for all windows and then collects the
 * replies in the same order. A window whose geometry or position does not come back is left out,
 * while a missing property costs only its own field.
 */
#include "platform/desktop/WindowList.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarnwick {
namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they must go through free,
// not delete.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

// Bounds on what one window may make us read: a list of 4096 windows, a
// title or class of 4 KiB, 32 window types. A client can set any size.
constexpr std::uint32_t listLongs = 4096;
constexpr std::uint32_t textLongs = 1024;
constexpr std::uint32_t typeLongs = 32;

xcb_get_property_cookie_t ask(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                              xcb_atom_t type, std::uint32_t longs)
{
    // The length counts 32-bit units even for text, so 1024 asks for up to 4096 bytes. The first 0
    // keeps the property on the window, the second reads from its start.
    return xcb_get_property(connection, 0, window, property, type, 0, longs);
}

// The values of a property reply of 32-bit items; empty when the property
// is unset or of another type or format.
std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    // A window may close between the listing and this request; the error is then dropped and the
    // reply is null, which gives an empty result.
    const auto reply = own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type == XCB_NONE)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // xcb gives the length in bytes, so 16 bytes are 4 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

QByteArray bytes(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const auto reply = own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8 || reply->type == XCB_NONE)
        return {};
    // The value need not end in a NUL, so its length comes from the reply. NULs inside it are
    // kept, as classOf() splits at them.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// WM_CLASS holds "instance\0class\0": the second string names the
// application.
QString classOf(const QByteArray& wmClass)
{
    const qsizetype end = wmClass.indexOf('\0');
    if (end < 0)
        return {};
    // "xterm\0XTerm\0" leaves "XTerm\0" here, which is then cut to "XTerm".
    QByteArray rest = wmClass.mid(end + 1);
    if (const qsizetype stop = rest.indexOf('\0'); stop >= 0)
        rest.truncate(stop);
    return QString::fromLocal8Bit(rest);
}

// The first of the window's types that EWMH defines decides; a window
// without one of them counts as ordinary.
bool ordinaryType(const std::vector<std::uint32_t>& types, const xcb_ewmh_connection_t& ewmh)
{
    const xcb_atom_t known[] = {
        ewmh._NET_WM_WINDOW_TYPE_DESKTOP, ewmh._NET_WM_WINDOW_TYPE_DOCK,
        ewmh._NET_WM_WINDOW_TYPE_TOOLBAR, ewmh._NET_WM_WINDOW_TYPE_MENU,
        ewmh._NET_WM_WINDOW_TYPE_UTILITY, ewmh._NET_WM_WINDOW_TYPE_SPLASH,
        ewmh._NET_WM_WINDOW_TYPE_DIALOG, ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU,
        ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU, ewmh._NET_WM_WINDOW_TYPE_TOOLTIP,
        ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION, ewmh._NET_WM_WINDOW_TYPE_COMBO,
        ewmh._NET_WM_WINDOW_TYPE_DND,
    };
    // The types stand in the client's order of preference. One that is not known is passed over,
    // so an unknown type followed by DIALOG is not ordinary, while an unknown type alone is.
    for (const std::uint32_t type : types) {
        if (type == ewmh._NET_WM_WINDOW_TYPE_NORMAL)
            return true;
        for (const xcb_atom_t other : known)
            if (type == other)
                return false;
    }
    return true;
}

// The pending requests of one window. Each cookie needs its reply fetched, or xcb holds the reply
// until the connection closes.
struct Asked {
    xcb_window_t window;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t pid, type, opacity, extents, name, wmClass;
};

} // namespace

std::vector<WindowListEntry> WindowList::frontFirst(xcb_connection_t* connection, int screenNumber)
{
    if (!connection || xcb_connection_has_error(connection))
        return {};
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr))
        return {};
    // Wiped whatever way the function ends.
    const std::unique_ptr<xcb_ewmh_connection_t, void (*)(xcb_ewmh_connection_t*)> wiped(
        &ewmh, [](xcb_ewmh_connection_t* atoms) { xcb_ewmh_connection_wipe(atoms); });
    // The number indexes `ewmh.screens`, so it must be checked before the root window is read.
    if (screenNumber < 0 || screenNumber >= ewmh.nb_screens)
        return {};
    const xcb_window_t root = ewmh.screens[screenNumber]->root;

    static constexpr char opacityName[] = "_NET_WM_WINDOW_OPACITY";
    // xcb_ewmh does not provide this atom, so it is interned by name; the 0 has the server create
    // it when it does not exist yet.
    const auto opacityAtom = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(opacityName), opacityName), nullptr));
    // Without the atom the opacity requests fail one by one, and the windows are listed all the
    // same, their alpha left unset below.
    const xcb_atom_t opacity = opacityAtom ? opacityAtom->atom : xcb_atom_t(XCB_NONE);

    const std::vector<std::uint32_t> stacking =
        cardinals(connection, ask(connection, root, ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, listLongs));

    // Every question first, then every answer: one wait on the server for
    // the whole list, not one per window.
    std::vector<Asked> asked;
    asked.reserve(stacking.size());
    // The property lists windows from bottom to top, so it is walked backwards: a stack of 3, 7, 9
    // is asked about as 9, 7, 3.
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
        Asked one;
        one.window = *window;
        one.geometry = xcb_get_geometry(connection, *window);
        // Asks where the window's own corner lies on the root window. The position in the geometry
        // reply is relative to the parent, which may be a frame made by the window manager.
        one.origin = xcb_translate_coordinates(connection, *window, root, 0, 0);
        one.pid = ask(connection, *window, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1);
        one.type = ask(connection, *window, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, typeLongs);
        one.opacity = ask(connection, *window, opacity, XCB_ATOM_CARDINAL, 1);
        one.extents = ask(connection, *window, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4);
        one.name = ask(connection, *window, ewmh._NET_WM_NAME, ewmh.UTF8_STRING, textLongs);
        one.wmClass = ask(connection, *window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, textLongs);
        asked.push_back(one);
    }

    std::vector<WindowListEntry> entries;
    entries.reserve(asked.size());
    for (const Asked& one : asked) {
        const auto geometry = own(xcb_get_geometry_reply(connection, one.geometry, nullptr));
        const auto origin = own(xcb_translate_coordinates_reply(connection, one.origin, nullptr));
        const std::vector<std::uint32_t> pid = cardinals(connection, one.pid);
        const std::vector<std::uint32_t> types = cardinals(connection, one.type);
        const std::vector<std::uint32_t> alpha = cardinals(connection, one.opacity);
        const std::vector<std::uint32_t> extents = cardinals(connection, one.extents);
        const QByteArray name = bytes(connection, one.name);
        const QByteArray wmClass = bytes(connection, one.wmClass);
        // Tested only after all eight replies have been fetched, since leaving earlier would
        // strand the others in the connection.
        if (!geometry || !origin)
            continue;
        WindowListEntry entry;
        entry.id = one.window;
        if (!pid.empty())
            entry.pid = pid.front();
        entry.ordinary = ordinaryType(types, ewmh);
        // The full 32-bit range stands for the opacity: 0xffffffff gives 1.0 and 0x7fffffff about
        // 0.5.
        if (!alpha.empty())
            entry.alpha = double(alpha.front()) / double(0xffffffffU);
        // Extents are left, right, top, bottom around the client area.
        const int left = extents.size() == 4 ? int(extents[0]) : 0;
        const int right = extents.size() == 4 ? int(extents[1]) : 0;
        const int top = extents.size() == 4 ? int(extents[2]) : 0;
        const int bottom = extents.size() == 4 ? int(extents[3]) : 0;
        // A client area of 800 by 600 at (110, 130) with extents 5, 5, 30, 5 gives a frame of 810
        // by 635 at (105, 100).
        entry.frame = QRect(origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
                            geometry->height + top + bottom);
        entry.className = classOf(wmClass);
        entry.name = QString::fromUtf8(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace tarnwick
