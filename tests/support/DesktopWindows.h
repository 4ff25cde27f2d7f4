#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick::test {

// Windows of another application on the test's X display
// (support/run-on-desktop), made through an X connection of their own and
// managed by the desktop's window manager, with the title, class, process,
// type, opacity and decoration a case gives them.
class DesktopWindows {
public:
    struct Settings {
        // Where the window's frame goes, and its client area's size.
        QRect geometry = {};
        QByteArray className = "Other";
        QByteArray name = {};
        std::optional<std::uint32_t> pid = std::nullopt;
        std::optional<double> opacity = std::nullopt;
        // An EWMH type such as "_NET_WM_WINDOW_TYPE_DOCK"; none for unset.
        QByteArray type = {};
        // Whether the manager draws its frame (title bar, borders) round it.
        bool decorated = false;
        // The client area's colour, 0xRRGGBB.
        std::uint32_t background = 0xffffffU;
    };

    DesktopWindows() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~DesktopWindows()
    {
        for (const std::uint32_t window : windows_)
            xcb_destroy_window(connection_, window);
        xcb_flush(connection_);
        // The server hands a closed connection's window ids to the next
        // client: the manager lets go of these first, or it takes the next
        // case's new window for the one it still holds and never places it.
        if (works())
            waitUntil([this] {
                return std::ranges::none_of(windows_, [this](std::uint32_t window) { return listed(window); });
            });
        xcb_disconnect(connection_);
    }
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    bool works() const { return root_ != 0; }

    // Maps the window and waits until the manager lists and has placed it.
    std::uint32_t open(const Settings& wanted)
    {
        const std::uint32_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {wanted.background};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, std::int16_t(wanted.geometry.x()),
                          std::int16_t(wanted.geometry.y()), std::uint16_t(wanted.geometry.width()),
                          std::uint16_t(wanted.geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
        windows_.push_back(window);
        const QByteArray wmClass = QByteArray("other", 6) + wanted.className + QByteArray(1, '\0');
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            std::uint32_t(wmClass.size()), wmClass.constData());
        if (!wanted.name.isEmpty())
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                                atom("UTF8_STRING"), 8, std::uint32_t(wanted.name.size()), wanted.name.constData());
        if (wanted.pid)
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                                32, 1, &*wanted.pid);
        if (wanted.opacity) {
            const auto value = std::uint32_t(*wanted.opacity * 0xffffffffU);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_OPACITY"),
                                XCB_ATOM_CARDINAL, 32, 1, &value);
        }
        if (!wanted.type.isEmpty()) {
            const xcb_atom_t type = atom(wanted.type);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"),
                                XCB_ATOM_ATOM, 32, 1, &type);
        }
        if (!wanted.decorated) {
            // Motif hints: decorations given, none of them.
            const std::uint32_t hints[] = {2, 0, 0, 0, 0};
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_MOTIF_WM_HINTS"),
                                atom("_MOTIF_WM_HINTS"), 32, 5, hints);
        }
        // The position and size are the user's, so the manager keeps them.
        std::uint32_t sizeHints[18] = {};
        sizeHints[0] = 1 | 2;
        sizeHints[1] = std::uint32_t(wanted.geometry.x());
        sizeHints[2] = std::uint32_t(wanted.geometry.y());
        sizeHints[3] = std::uint32_t(wanted.geometry.width());
        sizeHints[4] = std::uint32_t(wanted.geometry.height());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        // Listed and placed, it may still wait for the manager to map its
        // frame: on the screen (and in a grab of it) only once viewable.
        waitUntil([&] { return listed(window) && placed(window, wanted) && viewable(window); });
        return window;
    }

    // Moves a window's frame there, and waits until it is.
    void move(std::uint32_t window, const QPoint& to)
    {
        const std::uint32_t values[] = {std::uint32_t(to.x()), std::uint32_t(to.y())};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(connection_);
        waitUntil([&] { return frameCorner(window) == to; });
    }

    // Asks the manager to bring a window to the front, and waits until its
    // stacking list shows it there.
    void raise(std::uint32_t window)
    {
        const std::uint32_t values[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, values);
        xcb_flush(connection_);
        waitUntil([&] {
            const std::vector<std::uint32_t> stack = stacking();
            return !stack.empty() && stack.back() == window;
        });
    }

    // The manager's list, bottom first.
    std::vector<std::uint32_t> stacking()
    {
        const auto reply = property(root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        if (!reply || reply->format != 32)
            return {};
        const auto* ids = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return std::vector<std::uint32_t>(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
    }

    // Where a window's client area is on the desktop.
    std::optional<QPoint> origin(std::uint32_t window)
    {
        const auto reply = own(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
        if (!reply)
            return std::nullopt;
        return QPoint(reply->dst_x, reply->dst_y);
    }

    // A frame's widths round a window's client area: left, right, top, bottom.
    std::vector<std::uint32_t> frameExtents(std::uint32_t window)
    {
        const auto reply = property(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return std::vector<std::uint32_t>(values, values + 4);
    }

    xcb_connection_t* connection() const { return connection_; }

    template <typename Condition>
    static void waitUntil(Condition condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            ASSERT_LT(timer.elapsed(), 10000) << "the window manager did not get there";
            QThread::msleep(20);
        }
    }

private:
    template <typename Reply>
    static std::unique_ptr<Reply, decltype(&std::free)> own(Reply* reply)
    {
        return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
    }

    xcb_atom_t atom(const QByteArray& name)
    {
        const auto reply = own(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }

    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(std::uint32_t window, xcb_atom_t name,
                                                                          xcb_atom_t type)
    {
        return own(xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, name, type, 0, 4096),
                                          nullptr));
    }

    bool listed(std::uint32_t window)
    {
        for (const std::uint32_t id : stacking())
            if (id == window)
                return true;
        return false;
    }

    // Managed and framed where asked: a decorated window once its frame is
    // known, every window once its frame's corner is where it was asked.
    bool placed(std::uint32_t window, const Settings& wanted)
    {
        const std::vector<std::uint32_t> extents = frameExtents(window);
        if (wanted.decorated && (extents.empty() || extents[2] == 0))
            return false;
        return frameCorner(window) == wanted.geometry.topLeft();
    }

    // Mapped with every window above it up to the root, so the server has
    // drawn it.
    bool viewable(std::uint32_t window)
    {
        const auto reply = own(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::optional<QPoint> frameCorner(std::uint32_t window)
    {
        const std::vector<std::uint32_t> extents = frameExtents(window);
        const std::optional<QPoint> at = origin(window);
        if (!at)
            return std::nullopt;
        const int left = extents.empty() ? 0 : int(extents[0]);
        const int top = extents.empty() ? 0 : int(extents[2]);
        return *at - QPoint(left, top);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::vector<std::uint32_t> windows_;
};

} // namespace tarnwick::test
