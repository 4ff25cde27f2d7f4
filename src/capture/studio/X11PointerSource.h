#pragma once

#include "capture/studio/PointerSource.h"

#include <QSocketNotifier>

#include <memory>

typedef struct _XDisplay Display;

namespace tarnwick {

// The pointer on an X11 display: position from XQueryPointer on the root
// window, the cursor image from XFixes with its serial as the key. Clicks
// are the input extension's raw presses of the left or right button,
// whichever window they go to, read on a connection of the source's own
// while started, so however short a press is, it counts once. A server
// without the extension's version 2 gives no clicks. Positions are the
// root window's pixels over `scale`, Qt's device-independent points.
class X11PointerSource final : public PointerSource {
public:
    // `display` stays the caller's.
    X11PointerSource(Display* display, double scale);
    ~X11PointerSource() override;

    // The source of the display Qt runs on; none off X11 or without XFixes.
    static std::unique_ptr<PointerSource> forApplication();

    QPointF position() override;
    std::optional<quint64> shapeKey() override;
    std::optional<Image> shape() override;
    void start(std::function<void()> onClick) override;
    void stop() override;

private:
    void readPresses();

    Display* display_;
    double scale_;
    // The connection the raw presses come on, and its extension's number.
    Display* presses_ = nullptr;
    int inputOpcode_ = 0;
    std::unique_ptr<QSocketNotifier> readable_;
    std::function<void()> onClick_;
    // The image read with the last key, handed out by `shape`.
    std::optional<Image> lastImage_;
};

} // namespace tarnwick
