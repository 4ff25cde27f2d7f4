#include "capture/studio/X11PointerSource.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace tarnwick {

namespace {

constexpr int kButtonMs = 1000 / 60;

struct Pointer {
    QPoint at;
    unsigned int mask = 0;
};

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
    return Pointer{QPoint(rootX, rootY), mask};
}

} // namespace

X11PointerSource::X11PointerSource(Display* display, double scale)
    : display_(display), scale_(scale > 0 ? scale : 1)
{
    buttons_.setInterval(kButtonMs);
    buttons_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&buttons_, &QTimer::timeout, [this] { watchButtons(); });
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
    lastImage_.reset();
    if (cursor->width > 0 && cursor->height > 0) {
        QImage picture(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
        // XFixes hands each pixel as a premultiplied ARGB word in a long.
        for (int y = 0; y < cursor->height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < cursor->width; ++x)
                row[x] = QRgb(cursor->pixels[std::size_t(y) * cursor->width + std::size_t(x)]);
        }
        lastImage_ = Image{picture, QPointF(cursor->xhot, cursor->yhot),
                           QSizeF(cursor->width / scale_, cursor->height / scale_)};
    }
    XFree(cursor);
    return serial;
}

std::optional<PointerSource::Image> X11PointerSource::shape() { return lastImage_; }

void X11PointerSource::start(std::function<void()> onClick)
{
    onClick_ = std::move(onClick);
    const std::optional<Pointer> pointer = queryPointer(display_);
    lastMask_ = pointer ? pointer->mask : 0;
    buttons_.start();
}

void X11PointerSource::stop()
{
    buttons_.stop();
    onClick_ = nullptr;
}

void X11PointerSource::watchButtons()
{
    const std::optional<Pointer> pointer = queryPointer(display_);
    if (!pointer)
        return;
    constexpr unsigned int kClickButtons = Button1Mask | Button3Mask;
    const unsigned int pressed = pointer->mask & kClickButtons & ~lastMask_;
    lastMask_ = pointer->mask;
    if (pressed && onClick_)
        onClick_();
}

} // namespace tarnwick
