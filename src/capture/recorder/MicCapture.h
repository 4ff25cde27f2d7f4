#pragma once

#include "capture/recorder/CaptureDevices.h"
#include "platform/media/MediaSample.h"
#include "platform/media/SourceClock.h"

#include <QList>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

namespace tarnwick {

class AudioInput;

// The microphone of a screen recording: 48 kHz mono float buffers on a
// thread of its own, "recorder.mic", timed on the host clock.
//
// Contract:
// - `start` opens the chosen input, or the default one when none is chosen
//   or the chosen one is gone; without any it throws
//   CaptureSourceError::noDevice (microphone); a device that refuses throws
//   its sentence. It blocks until the input records.
// - A buffer's time is where its first sample was heard: the first
//   buffer's read time less its length, the later ones counted on by the
//   samples before them, then moved by the source clock's shift (the
//   half-second rule, measured once). A buffer whose time cannot be moved
//   is dropped.
// - `onBuffer` is set before `start` and called on "recorder.mic" only.
// - `stop` ends the input; no buffer comes after it returns. Dropping the
//   capture stops it.
class MicCapture {
public:
    static constexpr int kRate = 48000;
    using Buffer = std::function<void(const MediaSample&)>;

    MicCapture();
    ~MicCapture();
    MicCapture(const MicCapture&) = delete;
    MicCapture& operator=(const MicCapture&) = delete;

    void setOnBuffer(Buffer onBuffer) { onBuffer_ = std::move(onBuffer); }
    void start(const std::optional<QString>& deviceID);
    void stop();

    // The device a start opens: the wanted one while present, else the
    // system's default; none when there is neither.
    static std::optional<QString> chooseDevice(const std::optional<QString>& wanted,
                                               const QList<CaptureDevices::Device>& present,
                                               const std::optional<QString>& systemDefault);

private:
    void deliver(const QList<float>& chunk);

    Buffer onBuffer_;
    QThread thread_;
    QObject* context_ = nullptr;
    AudioInput* input_ = nullptr;
    // Touched on the capture's thread only.
    SourceClock clock_;
    std::optional<qint64> firstHeard_;
    qint64 delivered_ = 0;
};

} // namespace tarnwick
