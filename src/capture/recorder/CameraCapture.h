#pragma once

#include "capture/recorder/CameraFrames.h"
#include "platform/media/SourceClock.h"
#include "platform/threads/SerialQueue.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace tarnwick {

class MovieWriter;

// The camera of a screen recording, written into a movie of its own beside
// it: H.264 in QuickTime at the first picture's size rounded down to even
// sides, 4 Mbit/s, its time line beginning at its first picture.
//
// Contract:
// - `start` removes a file left at `url`, makes its folder (a failure
//   throws Error with the reason and starts nothing) and opens the camera
//   (CameraFrames::start's errors pass on). No movie exists until the
//   first picture.
// - Pictures are handled on the capture's own queue "recorder.camera",
//   one at a time; a picture that comes while one is handled is dropped,
//   so the camera never slows the recording. Each is placed on the host
//   clock (the half-second rule, measured at the first) less the pause
//   shift; pictures while paused or after stop are dropped. The first
//   picture makes the writer and starts the movie at its time, which
//   becomes `firstHost`; a writer that cannot be made stops the capture.
// - `stop` ends the camera, finishes the movie on the work pool and
//   answers whether a complete movie was written; otherwise the movie it
//   began is removed (a file it did not make is never touched). `discard`
//   stops and removes the movie while the path still is that movie.
// - `setPaused`, `setPauseShift` and `firstHost` are safe from the main
//   thread while pictures come.
class CameraCapture {
public:
    explicit CameraCapture(QUrl url, std::unique_ptr<CameraFrames> frames = CameraFrames::standard());
    ~CameraCapture();
    CameraCapture(const CameraCapture&) = delete;
    CameraCapture& operator=(const CameraCapture&) = delete;

    const QUrl& url() const { return url_; }
    void start(const std::optional<QString>& deviceID);
    QCoro::Task<bool> stop();
    QCoro::Task<> discard();

    // The camera's pictures for a live preview; none where there is none.
    QVideoSink* previewSink() const { return frames_ ? frames_->previewSink() : nullptr; }

    void setPaused(bool paused);
    // The recording's paused time so far, seconds.
    void setPauseShift(double seconds);
    // Host-clock seconds of the movie's first picture; none before it.
    std::optional<double> firstHost() const;
    // Pictures the capture's queue has looked at (written or dropped); a
    // picture given once it has grown is not dropped as late.
    qint64 picturesSeen() const;

private:
    void take(const std::function<std::optional<MediaSample>()>& make);

    const QUrl url_;
    std::unique_ptr<CameraFrames> frames_;
    // The movie once `stop` completed it. Main thread.
    std::unique_ptr<MovieWriter> finished_;
    std::atomic<bool> busy_{false};
    std::atomic<qint64> seen_{0};

    mutable std::mutex lock_;
    std::unique_ptr<MovieWriter> writer_;
    bool started_ = false;
    bool stopped_ = false;
    SourceClock clock_;
    std::optional<double> firstHost_;
    bool paused_ = false;
    double pauseShift_ = 0;
    // Last, so that it is ended (what it holds run) before what it touches.
    SerialQueue queue_{QStringLiteral("recorder.camera")};
};

} // namespace tarnwick
