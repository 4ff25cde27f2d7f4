#pragma once

#include "capture/recorder/RecorderArea.h"
#include "state/recording/RecordMode.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QRectF>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class RecordingOptions;
class RecordingWindows;
class ScreenRecorder;

// The road of one screen recording, from the request to the saved file:
// the record bar first when the settings ask for it, then the region
// selector or window picker, the settings copied onto the recorder, the
// panel, dimmer and camera bubble while it runs; at the end those windows
// close, the camera's place is kept for the studio, and the file is
// selected, announced or opened in the studio.
//
// Contract:
// - A request while the recorder cannot start, while a start of this
//   sequence is under way, or while the selector or picker is up, is
//   ignored without a word; so is every request before the views installed
//   their windows.
// - The recorder's finish handler is the only place that closes the panel,
//   dimmer and bubble of a started recording. A failure shows the
//   recorder's sentence as the alert and sets the recorder idle; a
//   cancelled countdown shows nothing and writes no style.
// - A saved file is selected after a reload when the active tab shows its
//   folder, else announced with "Show"; with the studio setting on, the
//   studio opens first. A camera place that could not be written is said
//   in the notice, never swallowed.
// - Nothing here waits on the disk on the main thread: the destination's
//   check, the style file and the transport-stream test run on the work
//   pool.
// Main thread only.
class RecordingSequence : public QObject {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 5;
    // The camera is looked for at once and then every 100 ms, 200 looks.
    static constexpr int kCameraLooks = 200;
    static constexpr std::chrono::milliseconds kCameraLookEvery{100};
    static constexpr double kNoticeSeconds = 6;

    // Without `options` the program's shared settings, taken on first use.
    RecordingSequence(AppState& app, ScreenRecorder& recorder, RecordingOptions* options = nullptr,
                      QObject* parent = nullptr);
    ~RecordingSequence() override;

    void setWindows(std::shared_ptr<RecordingWindows> windows);
    RecordingWindows* windows() const { return windows_.get(); }

    // The menu's, the quick buttons' and the command agent's request.
    void recordScreen(RecordMode mode);
    // After the bar (or without it): the selector, the picker, or at once.
    void beginRecording(RecordMode mode);
    // Sets up the windows and starts the recorder's countdown.
    QCoro::Task<> startRecording(RecorderArea area);
    // Opens the studio on the last video of the active tab's selection (a
    // ".ts" only when it is a transport stream); nothing without one.
    QCoro::Task<> openStudioFromSelection();

    // The rectangle a recording of the area covers: the region, the
    // window's frame, or the screen under the pointer.
    std::optional<QRectF> areaRect(const RecorderArea& area) const;
    // No recording runs or starts here or in the recorder.
    bool isIdle() const;

private:
    QCoro::Task<> attachCameraWhenReady(quint64 recording);
    QCoro::Task<> finished(quint64 recording, std::optional<QUrl> url, std::optional<QRectF> rect,
                           std::optional<QRectF> spot);
    void announce(const QUrl& url, const QString& problem);
    void captureMayBegin();
    RecordingOptions& options() const;

    AppState& app_;
    ScreenRecorder& recorder_;
    RecordingOptions* options_;
    std::shared_ptr<RecordingWindows> windows_;
    // A start is waiting for the destination folder's check.
    bool starting_ = false;
    // The recording whose windows are up, counted from 1; its area.
    quint64 recordings_ = 0;
    std::optional<QRectF> capturedRect_;
    bool captureBegun_ = false;
};

} // namespace tarnwick
