#pragma once

#include "platform/audio/MonitorCapture.h"
#include "platform/media/MediaSample.h"
#include "platform/threads/SerialQueue.h"

#include <functional>
#include <memory>

namespace tarnwick {

// The desktop's sound for a screen recording: the default output's monitor
// (MonitorCapture, the one reader of it), 48 kHz stereo floats timed on the
// host clock where they were heard, handed on in order on the serial queue
// "recorder.audio".
//
// Contract:
// - `start` blocks while it connects (not on the main thread) and throws
//   Error with the sentence when the sound cannot be read.
// - `stop` ends the reading; nothing is handed on after it returns.
class DesktopSound {
public:
    using Sound = std::function<void(const MediaSample&)>;

    explicit DesktopSound(std::unique_ptr<MonitorCapture> monitor = std::make_unique<MonitorCapture>());
    ~DesktopSound();
    DesktopSound(const DesktopSound&) = delete;
    DesktopSound& operator=(const DesktopSound&) = delete;

    void start(Sound onSound);
    void stop();

private:
    std::unique_ptr<MonitorCapture> monitor_;
    Sound onSound_;
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
    // Last, so that what it still holds runs before the rest goes.
    SerialQueue queue_{QStringLiteral("recorder.audio")};
};

} // namespace tarnwick
