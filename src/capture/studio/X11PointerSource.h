#pragma once

#include "capture/studio/PointerSource.h"

#include <QTimer>

#include <memory>

typedef struct _XDisplay Display;

namespace tarnwick {

// The pointer on an X11 display: position and buttons from XQueryPointer
// on the root window, the cursor image from XFixes with its serial as the
// key. Clicks are the left or right button found down where it was up,
// looked at 60 times a second (a press shorter than that may go unseen:
// the desktop's input extension is not at hand). Positions are the root
// window's pixels over `scale`, Qt's device-independent points.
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
    void watchButtons();

    Display* display_;
    double scale_;
    QTimer buttons_;
    std::function<void()> onClick_;
    unsigned int lastMask_ = 0;
    // The image read with the last key, handed out by `shape`.
    std::optional<Image> lastImage_;
};

} // namespace tarnwick
