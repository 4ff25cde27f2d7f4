#pragma once

#include "capture/recorder/CaptureDevices.h"
#include "capture/recorder/RecorderArea.h"
#include "capture/recorder/RecorderScreens.h"
#include "capture/recorder/RecordingFormat.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/ScreenCaptureStream.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVideoSink;

namespace tarnwick {

class CameraCapture;
class CameraFrames;
class Clock;
class CursorLogger;
class MicCapture;
class PointerSource;
class RecordingWriter;

// The one screen recorder of the program. The application state makes it
// at start and keeps it; the recorder controls copy the recording settings
// into it and start it, the stop commands and the quit coordinator stop it.
//
// Contract:
// - Main thread only. The fields the controls watch notify on their own
//   signal, only when a write changes them; onFinished notifies on every
//   write.
// - `start` is taken only while `canStart()`: idle, no start under way and
//   no finishing still running. A countdown of n shows n … 1, a second
//   each; then the capture starts (countdown 0: at once, with no
//   countdown phase). A start that fails ends `failed` with the sentence and
//   tells onFinished none; a stop during the countdown or the start ends it
//   quietly (idle, onFinished none once) and leaves no file.
// - Pictures come from the capture stream on "recorder.frames", the
//   desktop's sound on "recorder.audio", the microphone on "recorder.mic";
//   each reaches the recorder by a queued call on the main thread, dropped
//   once the recorder is gone. The movie starts at the first complete
//   picture; sound before it is dropped; paused time is cut out of every
//   track; writing happens on the writer's own thread, and a sample its
//   input is not ready for is dropped.
// - `stop` returns at once. From the countdown it ends the start; from
//   recording the phase becomes saving and the finishing runs from the
//   event loop; from saving or failed the phase becomes idle (a finishing
//   that runs goes on to its end); idle stays idle.
// - Finishing stops every source, completes the movie, saves the pointer
//   track (with the camera's offset and the sound tracks' kinds) and keeps
//   the camera movie beside it, then turns idle and tells onFinished the
//   movie. A movie the writer could not complete is kept as
//   "<name> (incomplete).<ext>" beside where it was going, the phase ends
//   failed with why, and onFinished gets none.
class ScreenRecorder : public QObject {
    Q_OBJECT
public:
    // Where the recorder stands: a countdown with its seconds left, a failed
    // start with its message, idle, recording (paused too), saving.
    struct Phase {
        enum Case { countdown, failed, idle, recording, saving };
        Case kind = idle;
        int secondsLeft = 0;
        QString message;

        // A phase without payload.
        static Phase of(Case kind) { return {kind, 0, {}}; }
        static Phase inCountdown(int seconds) { return {countdown, seconds, {}}; }
        static Phase failedWith(const QString& text) { return {failed, 0, text}; }
        friend bool operator==(const Phase&, const Phase&) = default;
    };
    using Area = RecorderArea;
    // Told on the main thread when a requested recording ends: with the
    // saved file, or with none.
    using Finished = std::function<void(const std::optional<QUrl>&)>;

    // What the recorder reaches of the desktop; tests give their own.
    struct Services {
        std::function<RecorderScreens()> screens;
        CaptureDevices devices;
        // The capture for a request, on the road this session offers;
        // throws RecorderError::noCaptureRoad when there is none.
        std::function<std::unique_ptr<ScreenCaptureStream>(const ScreenCaptureStream::Request&)> openStream;
        // Whether a window is still shown. Blocking: run on the work pool.
        std::function<bool(quint32)> windowShown;
        // The display the capture reads (X11's display name).
        QByteArray display;
        std::function<std::unique_ptr<CameraFrames>()> cameraFrames;
        std::function<std::unique_ptr<PointerSource>()> pointerSource;
        // Makes the movie writer; empty makes the real one.
        std::function<std::unique_ptr<MovieWriter>(const QByteArray&, MovieWriter::Container)> makeMovie;
        // Host-clock and wall-clock now, and the clock the countdown sleeps on.
        std::function<double()> hostNow;
        std::function<QDateTime()> wallNow;
        std::shared_ptr<Clock> clock;
        QUrl tracksFolder;

        // The desktop's: the application's screens, Qt Multimedia's
        // devices, the capture road of the session, the system clocks and
        // FileOps::trackFolder.
        static Services standard();
    };

    explicit ScreenRecorder(QObject* parent = nullptr);
    ScreenRecorder(Services services, QObject* parent = nullptr);
    ~ScreenRecorder() override;

    const Phase& phase() const { return phase_; }
    void setPhase(const Phase& phase);
    // A start (after the countdown) is in progress.
    bool startInFlight() const { return startInFlight_; }
    void setStartInFlight(bool inFlight);
    // A stop came while a start was in progress; the start cleans up
    // instead of recording.
    bool startCancelled() const { return startCancelled_; }
    void setStartCancelled(bool cancelled);
    const Finished& onFinished() const { return onFinished_; }
    void setOnFinished(Finished handler);
    // The file of the last finished recording its writer completed.
    const std::optional<QUrl>& lastRecording() const { return lastRecording_; }
    const Area& area() const { return area_; }
    const std::optional<QDateTime>& startedAt() const { return startedAt_; }
    bool isPaused() const { return isPaused_; }
    bool micMuted() const { return micMuted_; }
    void setMicMuted(bool muted);
    // One sentence per source left out of the last start.
    const QStringList& warnings() const { return warnings_; }
    double pausedTotal() const { return pausedTotal_; }
    double pausedWall() const { return pausedWall_; }
    const QSet<quint32>& excludedWindowNumbers() const { return excluded_; }
    const QStringList& audioKinds() const { return audioKinds_; }
    std::optional<QUrl> outputURL() const { return outputURL_; }
    std::optional<double> firstFrameHost() const { return firstFrameHost_; }
    std::optional<qint64> lastScreenPTS() const { return lastScreenPTS_; }
    bool capturing() const { return capturing_; }
    bool sessionStarted() const { return sessionStarted_; }
    // What runs: the stream, the writer, the microphone and the camera.
    bool hasStream() const { return bool(stream_); }
    bool hasWriter() const { return bool(writer_); }
    // Samples handed to the writer and not yet written.
    int samplesWaiting() const;
    bool hasMic() const { return bool(mic_); }
    const CameraCapture* cameraCapture() const { return cam_.get(); }
    // The running camera's pictures, for the bubble that shows the user
    // themself; none while no camera runs.
    QVideoSink* cameraSession() const;
    const CursorLogger* logger() const { return logger_.get(); }

    // The settings of the next recording.
    QUrl destinationFolder;
    RecordingFormat format = RecordingFormat::mp4H264;
    int frameRate = 30;  // below 1 counts as 1
    bool cursorSeparate = false;
    bool systemAudio = false;
    bool microphone = false;
    bool camera = false;
    std::optional<QString> micDeviceID;
    std::optional<QString> cameraDeviceID;

    // A recording is being finished; no start is taken meanwhile, also
    // when a second stop has made the phase idle.
    bool finishing() const { return finishing_; }
    // Whether the controls may request a start; it changes with the phase,
    // the start under way and the finishing.
    bool canStart() const { return phase_.kind == Phase::idle && !startInFlight_ && !finishing_; }
    // Records `area` after a countdown of `countdown` seconds; `excluding`
    // are the program's own windows (no capture here can leave them out).
    void start(const Area& area, int countdown, const QSet<quint32>& excluding = {});
    // Recording time at `now`, net of pauses; never below 0.
    double elapsed(const QDateTime& now) const;
    // Pauses or resumes a recording; nothing outside recording.
    void togglePause();
    // The user's stop, by phase (see the contract).
    void stop();
    // In the countdown only: ends it without recording; onFinished gets none.
    void cancelStart();
    // Ends a recording that is saving: the movie, its side files, idle,
    // then onFinished.
    QCoro::Task<> finish();

    // The samples, on the main thread: a complete picture, the time of a
    // picture without new content, a run of sound of kind "system" or "mic".
    void appendScreen(const MediaSample& sample);
    void noteScreenTime(qint64 pts);
    void appendAudio(const MediaSample& sample, const QString& kind);
    // The stream ended by itself with `reason`.
    QCoro::Task<> streamStopped(QString reason);

    // "Screen Recording 2025-03-14 at 09.05.07.mp4" for a start at that
    // local time.
    static QString fileName(const QDateTime& start, RecordingFormat format);

Q_SIGNALS:
    void phaseChanged();
    void startInFlightChanged();
    void startCancelledChanged();
    void finishingChanged();
    void onFinishedChanged();
    void lastRecordingChanged();
    void areaChanged();
    void startedAtChanged();
    void pausedChanged();
    void micMutedChanged();
    void warningsChanged();

private:
    QCoro::Task<> countdown(Area area, int seconds);
    QCoro::Task<> begin(Area area);
    QCoro::Task<> abandonStart(bool stopStream);
    QCoro::Task<> fail(QString message);
    QCoro::Task<> releaseSources();
    void resetPauseState();
    void setArea(const Area& area);
    void setStartedAt(const std::optional<QDateTime>& at);
    void setPaused(bool paused);
    void setWarnings(const QStringList& warnings);
    void setLastRecording(const std::optional<QUrl>& file);
    void setFinishing(bool finishing);
    void tellFinished(const std::optional<QUrl>& file);
    ScreenCaptureStream::Handlers streamHandlers();
    void feedWriter(std::size_t input, const MediaSample& sample, double shift);
    QCoro::Task<> awaitSystemSound();

    Services services_;
    Phase phase_;
    bool startInFlight_ = false;
    bool startCancelled_ = false;
    bool finishing_ = false;
    Finished onFinished_;
    std::optional<QUrl> lastRecording_;
    Area area_;
    std::optional<QDateTime> startedAt_;
    bool isPaused_ = false;
    bool micMuted_ = false;
    std::optional<double> pauseBegan_;
    double pausedTotal_ = 0;
    double pausedWall_ = 0;
    std::optional<QDateTime> pauseWallBegan_;
    QStringList warnings_;
    QSet<quint32> excluded_;
    // Counts the accepted start requests; a countdown of an earlier one
    // ends when it sees a newer.
    quint64 requests_ = 0;
    // The request whose countdown runs; none once it is cancelled.
    std::optional<quint64> countdownTask_;

    // Shared with a start that awaits it, which a failure may unwind meanwhile.
    std::shared_ptr<ScreenCaptureStream> stream_;
    std::unique_ptr<RecordingWriter> writer_;
    QStringList audioKinds_;  // the writer's sound inputs, in order after the picture
    bool sessionStarted_ = false;
    bool capturing_ = false;
    std::optional<qint64> lastScreenPTS_;
    double pausedAtLastScreen_ = 0;  // pausedTotal_ when lastScreenPTS_ was set
    // The closed pauses of the recording, host seconds: sound reaches the
    // recorder later than it was heard, so it is placed by its own time.
    QList<std::pair<double, double>> pauseSpans_;
    // Where the desktop's sound written so far ends, host nanoseconds.
    std::optional<qint64> systemSoundEnd_;
    // When the finishing began, host nanoseconds: what was captured later
    // is not part of the recording, though it may still come in.
    std::optional<qint64> stoppedAt_;
    std::optional<QUrl> outputURL_;
    std::unique_ptr<CursorLogger> logger_;
    std::optional<double> firstFrameHost_;
    std::unique_ptr<MicCapture> mic_;
    std::unique_ptr<CameraCapture> cam_;
};

} // namespace tarnwick
