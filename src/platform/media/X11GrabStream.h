#pragma once

#include "platform/media/DesktopSound.h"
#include "platform/media/ScreenCaptureStream.h"

#include <atomic>
#include <memory>
#include <thread>

struct AVFormatContext;

namespace tarnwick {

// The screen of an X11 display read through libavdevice's x11grab: the
// region's pixels of the root window (or one window at its own size), BGRA,
// paced by x11grab at the frame rate, the pointer drawn in unless the
// request leaves it out. Every picture is complete and goes on as the frame
// x11grab filled, never copied. Sound is the desktop's (DesktopSound).
class X11GrabStream final : public ScreenCaptureStream {
public:
    explicit X11GrabStream(Request request);
    ~X11GrabStream() override;

    QCoro::Task<> start(Handlers handlers) override;
    QCoro::Task<> stop() override;

    // Whether the display answers (it is open to us). Blocking.
    static bool displayAnswers(const QByteArray& display);
    // Whether the window exists on the display and is shown. Blocking.
    static bool windowShown(const QByteArray& display, quint32 window);

private:
    void read();
    void end();

    const Request request_;
    Handlers handlers_;
    AVFormatContext* input_ = nullptr;
    std::unique_ptr<DesktopSound> sound_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
    bool started_ = false;
};

} // namespace tarnwick
