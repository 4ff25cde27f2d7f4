#pragma once

#include "platform/media/ScreenCaptureStream.h"

#include <QByteArray>
#include <QDBusConnection>

#include <chrono>
#include <memory>

namespace tarnwick {

class Defaults;

// How this session's screen is captured, asked afresh for each recording:
// the desktop's screen-cast portal when one of version 4 or later answers
// on the session bus (Wayland and X11 desktops alike), else x11grab when
// the X display answers, else none.
struct CaptureRoad {
    QDBusConnection bus;
    QByteArray display;  // X11's display name; empty when there is none
    Defaults* defaults = nullptr;  // keeps the portal's picks
    // How long the portal may take to say what it offers: the bus may
    // have to start it first. One that is not installed answers at once.
    std::chrono::milliseconds deadline = std::chrono::seconds(5);

    // The capture for `request` on the road there is; throws
    // RecorderError::noCaptureRoad without one. Blocking: on the work pool.
    std::unique_ptr<ScreenCaptureStream> open(const ScreenCaptureStream::Request& request) const;
    // Whether the window is still shown: asked of X11 when its display
    // answers; without X11 the portal's dialog picks the window, and it is
    // taken as shown. Blocking: on the work pool.
    bool windowShown(quint32 window) const;
};

} // namespace tarnwick
