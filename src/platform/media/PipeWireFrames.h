#pragma once

#include "platform/media/ScreenCaptureStream.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

namespace tarnwick {

// The pictures of one PipeWire video node, read on a thread of their own
// ("recorder.frames") through a connection handed over as a descriptor (the
// screen-cast portal's remote). Pictures come as BGRx or BGRA in shared
// memory; each is cut to `crop` and handed on as a BGRA sample timed on the
// host clock where it arrived: one copy, because the buffer goes back to
// the stream at once. A buffer without pixels is a picture without new
// content (idle); a buffer marked corrupted, or smaller than its picture,
// is dropped.
//
// Contract:
// - `start` connects and returns without waiting; `streaming` is told once,
//   on the stream's thread, when pictures flow (empty reason) or when the
//   stream failed before that (the reason).
// - `ended` is told once, on the stream's thread, when the stream stops by
//   itself after it flowed (the node went, the connection broke).
// - `stop` ends the thread; no handler call begins after it returns.
//   Blocking (it joins the thread): not on the main thread.
class PipeWireFrames {
public:
    using Frame = std::function<void(ScreenCaptureStream::FrameStatus, const MediaSample&)>;
    using Told = std::function<void(const QString& reason)>;

    struct Target {
        int remote = -1;   // the connection's descriptor, taken over
        quint32 node = 0;  // the node to read
        int frameRate = 30;
        // The part of the picture kept, in fractions of its width and
        // height; (0, 0, 1, 1) keeps all of it.
        QRectF crop{0, 0, 1, 1};
    };

    PipeWireFrames();
    ~PipeWireFrames();
    PipeWireFrames(const PipeWireFrames&) = delete;
    PipeWireFrames& operator=(const PipeWireFrames&) = delete;

    // Throws Error with the sentence when the connection cannot be made.
    void start(const Target& target, Frame frame, Told streaming, Told ended);
    void stop();

    // The pixels of `crop` in a picture of `width` × `height`: whole pixels,
    // inside the picture, never empty for a picture that is not.
    static QRect cropPixels(const QRectF& crop, int width, int height);

    struct Loop;

private:
    std::unique_ptr<Loop> loop_;
};

} // namespace tarnwick
