#pragma once

#include "capture/recorder/RecorderArea.h"
#include "state/recording/RecordMode.h"

#include <QRectF>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QVideoSink;

namespace tarnwick {

class Clock;
class ScreenRecorder;

// The windows a screen recording shows on its way, as the recording
// sequence asks for them: the record bar, the region selector or window
// picker, the dimmer, the recorder panel and the camera bubble. The views
// install theirs at start-up; the state cannot draw. Window numbers are the
// window system's, left out of the capture where a capture can do that.
// Main thread only.
class RecordingWindows {
public:
    virtual ~RecordingWindows() = default;

    // Shows the record bar with `mode` chosen, or, while it is open,
    // switches it to `mode` and brings it forward. Its Record button and
    // Return close it and then call `start` with the chosen mode.
    virtual void showBar(RecordMode mode, std::function<void(RecordMode)> start) = 0;
    // The region selector or the window picker is up.
    virtual bool isSelecting() const = 0;
    virtual bool isPicking() const = 0;
    // The region dragged out (desktop coordinates), none when cancelled.
    virtual void selectRegion(std::function<void(const std::optional<QRectF>&)> done) = 0;
    // The window picked, none when cancelled.
    virtual void pickWindow(std::function<void(const std::optional<RecorderArea>&)> done) = 0;

    // Dims the screens outside the region; its windows.
    virtual QSet<quint32> showDimmer(const QRectF& region) = 0;
    virtual void hideDimmer() = 0;
    // The panel that follows the recorder, naming `area` (the one asked
    // for, which the recorder takes only when its capture begins) and kept
    // off `rect` where it can be, its time read on `clock`; its window, none
    // when it could not be made. An open panel stays as it is.
    virtual std::optional<quint32> showPanel(ScreenRecorder& recorder, const RecorderArea& area,
                                             const std::optional<QRectF>& rect, std::shared_ptr<Clock> clock) = 0;
    virtual void closePanel() = 0;
    // The camera bubble over the area (desktop coordinates); its window.
    virtual std::optional<quint32> showBubble(const QRectF& area) = 0;
    // Shows the running camera in the bubble, mirrored.
    virtual void attachCamera(QVideoSink& sink) = 0;
    // Where the user left the bubble over the area; none without a bubble.
    virtual std::optional<QRectF> bubbleSpot() const = 0;
    virtual void hideBubble() = 0;
    // The capture of the area begins: what would be filmed over it steps
    // aside where it can.
    virtual void captureBegins(const QRectF& area) = 0;

    // The frame of the screen under the pointer, else of the primary one;
    // none without screens (desktop coordinates).
    virtual std::optional<QRectF> pointerScreen() const = 0;
};

} // namespace tarnwick
