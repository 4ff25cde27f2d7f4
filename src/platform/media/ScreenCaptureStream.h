#pragma once

#include "platform/Error.h"
#include "platform/media/MediaSample.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

// A running capture of the screen for a recording: pictures of a region of
// the screen or of one window, and the desktop's sound beside them.
//
// Contract:
// - `start` opens the capture and answers once pictures flow; it throws
//   Error with the sentence when the screen cannot be read. The handlers
//   are set before it and may be called before it answers.
// - Pictures come on the thread "recorder.frames", sound on
//   "recorder.audio", each in its own order, timed on the host clock
//   (HostClock). A picture without new content carries its status and the
//   time only.
// - `stopped` is told, on a capture thread, when the capture ends by itself
//   (the display went away, a read failed), with the reason.
// - `stop` ends both; no handler call begins after it answers. A stop
//   before `start` or a second one does nothing.
// - `start` throws CaptureDeclined when the user declined to share the
//   screen (the desktop asked): a start that ends quietly, not a failure.
class ScreenCaptureStream {
public:
    enum class FrameStatus { complete, idle, blank, suspended, started, stopped };

    struct Handlers {
        std::function<void(FrameStatus, const MediaSample&)> frame;
        std::function<void(const MediaSample&)> sound;
        std::function<void(const QString& reason)> stopped;
    };

    // What is captured. `source` is in pixels of the display's whole screen
    // (X11: the root window); with `window` the window alone is read, at its
    // own size, and `source` is ignored.
    struct Request {
        QByteArray display;
        std::optional<quint32> window;
        QRect source;
        // The display `source` lies on, pixels on the whole screen: a
        // capture that reads one display at a time (the portal's) cuts
        // `source` out of it. Empty reads the display whole.
        QRect screen;
        int frameRate = 30;  // below 1 counts as 1
        bool showsCursor = true;
        bool capturesAudio = false;
    };

    virtual ~ScreenCaptureStream();

    virtual QCoro::Task<> start(Handlers handlers) = 0;
    virtual QCoro::Task<> stop() = 0;
};

// The user declined to share the screen when the desktop asked.
class CaptureDeclined : public Error {
public:
    CaptureDeclined();
};

} // namespace tarnwick
