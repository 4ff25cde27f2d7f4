#pragma once

#include "platform/media/MediaSample.h"

#include <QString>

#include <functional>
#include <optional>

class QVideoSink;

namespace tarnwick {

// Where a camera's pictures come from: the real camera through Qt
// Multimedia, or a test's frames where no camera exists.
class CameraFrames {
public:
    // Called for each picture with a maker of its BGRA sample (run only when
    // the picture is taken, so late pictures cost no conversion).
    using Deliver = std::function<void(std::function<std::optional<MediaSample>()>)>;

    virtual ~CameraFrames() = default;
    // Opens the camera with this id, else the default one; throws
    // CaptureSourceError::noDevice (camera) without any, or the device's
    // Error. Main thread.
    virtual void start(const std::optional<QString>& deviceID, Deliver deliver) = 0;
    // No picture is delivered after it returns. Main thread.
    virtual void stop() = 0;
    // The pictures as they come, for a live preview of the camera; none
    // before `start`, after `stop` and where the pictures are not Qt's.
    // Main thread.
    virtual QVideoSink* previewSink() const { return nullptr; }

    // The system's cameras through QCamera, QMediaCaptureSession and
    // QVideoSink, at 1280 × 720 where the camera offers it, else at its
    // largest size.
    static std::unique_ptr<CameraFrames> standard();
};

} // namespace tarnwick
