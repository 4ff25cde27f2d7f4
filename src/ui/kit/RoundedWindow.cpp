/*
 * Gives a window rounded corners in one of two ways, chosen once in the constructor. With a
 * compositor the window only gets a translucent background and its content paints the shape.
 * Otherwise an event filter on the window rebuilds a mask at each resize, and setRadius rebuilds
 * it when the radius changes.
 */
#include "ui/kit/RoundedWindow.h"

#include "platform/desktop/X11Display.h"

#include <QGuiApplication>
#include <QRegion>
#include <QResizeEvent>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tarnwick {
namespace {

// The X11 way to ask whether a compositing manager runs: it owns the
// selection _NET_WM_CM_S<screen> of the screen it composites.
bool x11CompositorRuns()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without an X11 connection, as on the offscreen platform, the answer is no, which leads to
    // masking.
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(X11Display::defaultScreen());
    // The 0 asks the server to create the atom if it is missing, so a missing manager shows up as
    // a selection without an owner, not as a failed lookup.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom)
        return false;
    const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(connection, atom->atom);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
    return owner && owner->owner != XCB_NONE;
}

} // namespace

RoundedWindow::RoundedWindow(QWidget& window, double radius, Shaping shaping)
    : QObject(&window), window_(window), radius_(radius),
      translucent_(shaping == Shaping::byCompositor && compositorRuns())
{
    // Only the masked way needs the filter. translucent_ is not computed again, so a compositor
    // that starts or stops later does not switch the way.
    if (translucent_) {
        window_.setAttribute(Qt::WA_TranslucentBackground);
    } else {
        window_.installEventFilter(this);
        updateMask();
    }
}

void RoundedWindow::setRadius(double radius)
{
    if (radius_ == radius)
        return;
    radius_ = radius;
    if (!translucent_)
        updateMask();
    window_.update();
}

QPainterPath RoundedWindow::outline(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

bool RoundedWindow::compositorRuns()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    return x11CompositorRuns();
}

bool RoundedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Resize)
        updateMask();
    // False passes the resize on, so the window still handles it itself.
    return false;
}

void RoundedWindow::updateMask()
{
    // Clearing also removes an earlier mask, so a radius set back to 0 makes the window square
    // again.
    if (window_.size().isEmpty() || radius_ <= 0) {
        window_.clearMask();
        return;
    }
    window_.setMask(QRegion(outline(QRectF(window_.rect()), radius_).toFillPolygon().toPolygon()));
}

} // namespace tarnwick
