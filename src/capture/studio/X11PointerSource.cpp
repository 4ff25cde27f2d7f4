/*
 * Reads the pointer's place and picture on request over the display connection it was given, and
 * reports clicks through a second connection that `start` opens. `shapeKey` fetches the cursor
 * image and keeps it, while `shape` only hands out what was kept, so the key has to be asked for
 * first. For clicks, a socket notifier on the second connection calls `readPresses` from Qt's
 * event loop, and that runs the handler. `stop` undoes `start`; both `start` and the destructor go
 * through it.
 */
#include "capture/studio/X11PointerSource.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>

namespace tarnwick {

namespace {

struct Pointer {
    QPoint at;
};

// XQueryPointer returns false when the pointer is on another screen than that of the root window
// asked about, and then there is no position to give.
std::optional<Pointer> queryPointer(Display* display)
{
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                       &mask))
        return std::nullopt;
    return Pointer{QPoint(rootX, rootY)};
}

// The input extension's number on `display` when it speaks version 2.
std::optional<int> inputExtension(Display* display)
{
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
        return std::nullopt;
    // The call takes the wanted version in these two and overwrites them with the one the server
    // offers, which is why `major` is tested after it.
    int major = 2;
    int minor = 0;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2)
        return std::nullopt;
    return opcode;
}

} // namespace

// A scale of zero or less becomes 1, as `position` and `shapeKey` divide by it.
X11PointerSource::X11PointerSource(Display* display, double scale)
    : display_(display), scale_(scale > 0 ? scale : 1)
{
}

X11PointerSource::~X11PointerSource() { stop(); }

std::unique_ptr<PointerSource> X11PointerSource::forApplication()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    int event = 0;
    int error = 0;
    if (!display || !XFixesQueryExtension(display, &event, &error))
        return nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return std::make_unique<X11PointerSource>(display, screen ? screen->devicePixelRatio() : 1);
}

QPointF X11PointerSource::position()
{
    const std::optional<Pointer> pointer = queryPointer(display_);
    return pointer ? QPointF(pointer->at) / scale_ : QPointF();
}

std::optional<quint64> X11PointerSource::shapeKey()
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
    if (!cursor)
        return std::nullopt;
    const quint64 serial = cursor->cursor_serial;
    // Dropped before the size test, so a cursor without pixels does not leave the previous
    // cursor's image behind.
    lastImage_.reset();
    if (cursor->width > 0 && cursor->height > 0) {
        QImage picture(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
        // XFixes hands each pixel as a premultiplied ARGB word in a long.
        for (int y = 0; y < cursor->height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < cursor->width; ++x)
                row[x] = QRgb(cursor->pixels[std::size_t(y) * cursor->width + std::size_t(x)]);
        }
        // The hotspot stays in image pixels while the size is in points: a cursor 48 pixels wide
        // at scale 2 is 24 wide.
        lastImage_ = Image{picture, QPointF(cursor->xhot, cursor->yhot),
                           QSizeF(cursor->width / scale_, cursor->height / scale_)};
    }
    XFree(cursor);
    return serial;
}

std::optional<PointerSource::Image> X11PointerSource::shape() { return lastImage_; }

void X11PointerSource::start(std::function<void()> onClick)
{
    // Ends an earlier run, and has to come before the handler is stored, since `stop` clears it.
    stop();
    onClick_ = std::move(onClick);
    // Raw presses reach every client that asks for them on the root window,
    // whatever window the press goes to; a connection of our own keeps
    // them out of the caller's event queue.
    presses_ = XOpenDisplay(DisplayString(display_));
    if (!presses_)
        return;
    const std::optional<int> opcode = inputExtension(presses_);
    if (!opcode) {
        XCloseDisplay(presses_);
        presses_ = nullptr;
        return;
    }
    inputOpcode_ = *opcode;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    // Master devices only: asking for all devices would bring one press twice, from the physical
    // device and from its master.
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(presses_, DefaultRootWindow(presses_), &mask, 1);
    // Xlib holds the request in its output buffer, and nothing sent later on this connection would
    // push it out before the first event.
    XFlush(presses_);
    readable_ = std::make_unique<QSocketNotifier>(ConnectionNumber(presses_), QSocketNotifier::Read);
    QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { readPresses(); });
}

void X11PointerSource::stop()
{
    // A click's handler may stop the source while the notifier is telling.
    if (readable_) {
        readable_->setEnabled(false);
        readable_.release()->deleteLater();
    }
    if (presses_) {
        XCloseDisplay(presses_);
        presses_ = nullptr;
    }
    onClick_ = nullptr;
}

void X11PointerSource::readPresses()
{
    // Xlib may have read several events at once: all that are queued go.
    while (presses_ && XPending(presses_) > 0) {
        XEvent event;
        XNextEvent(presses_, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        // XGetEventData is tried last, so an event turned away by the earlier tests has no data to
        // free.
        if (cookie->type != GenericEvent || cookie->extension != inputOpcode_ || !XGetEventData(presses_, cookie))
            continue;
        const bool click = cookie->evtype == XI_RawButtonPress
            && (static_cast<const XIRawEvent*>(cookie->data)->detail == Button1
                || static_cast<const XIRawEvent*>(cookie->data)->detail == Button3);
        // Freed before the handler runs, because the handler may close the connection the data
        // belongs to; `click` already holds the answer.
        XFreeEventData(presses_, cookie);
        if (click && onClick_)
            onClick_();
    }
}

} // namespace tarnwick
