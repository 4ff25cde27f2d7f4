#pragma once

#include "capture/recorder/CaptureDevices.h"
#include "state/recording/RecordingWindows.h"

#include <QRect>

#include <optional>

namespace tarnwick {

class RecordingOptions;

// The recording sequence's windows on this desktop: the shared record bar,
// region selector, window picker, region dimmer, recorder panel and camera
// bubble. The bar lists the devices given. No capture here leaves a window
// out, so when the capture begins the bubble waits just outside the area,
// or goes when there is no room; where the user left it over the area is
// kept either way. Main thread only.
class RecorderWindows : public RecordingWindows {
public:
    RecorderWindows(RecordingOptions& options, CaptureDevices devices);

    void showBar(RecordMode mode, std::function<void(RecordMode)> start) override;
    bool isSelecting() const override;
    bool isPicking() const override;
    void selectRegion(std::function<void(const std::optional<QRectF>&)> done) override;
    void pickWindow(std::function<void(const std::optional<RecorderArea>&)> done) override;
    QSet<quint32> showDimmer(const QRectF& region) override;
    void hideDimmer() override;
    std::optional<quint32> showPanel(ScreenRecorder& recorder, const RecorderArea& area,
                                     const std::optional<QRectF>& rect, std::shared_ptr<Clock> clock) override;
    void closePanel() override;
    std::optional<quint32> showBubble(const QRectF& area) override;
    void attachCamera(QVideoSink& sink) override;
    std::optional<QRectF> bubbleSpot() const override;
    void hideBubble() override;
    void captureBegins(const QRectF& area) override;
    std::optional<QRectF> pointerScreen() const override;

private:
    RecordingOptions& options_;
    CaptureDevices devices_;
    // Where the user left a bubble that had to go when the capture began.
    std::optional<QRect> keptSpot_;
};

} // namespace tarnwick
