#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

// The one screen recorder of the program, so far its state: where it
// stands (the phase), whether a start is under way, the handler told when a
// requested recording ends and the file of the last one that was saved. The
// application state makes it at start and keeps it; the recorder controls,
// the stop commands and the quit coordinator read and stop it. Capture and
// writing join it with the recorder's own subsystem and change the fields
// through the setters here.
//
// Contract:
// - Main thread only. Every field notifies on its own signal, only when a
//   write changes it; onFinished notifies on every write.
// - stop() returns at once. From the countdown it ends the start (the
//   phase becomes idle and onFinished gets no file); from recording the
//   phase becomes saving and finish() runs from the event loop; from
//   saving or failed the phase becomes idle (a finishing that runs goes on
//   to its end); idle stays idle.
// - finish() ends in idle and then tells onFinished the saved file, or
//   none when no file was completed. Without capture nothing is ever
//   written, so it tells none.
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
    // Told on the main thread when a requested recording ends: with the
    // saved file, or with none.
    using Finished = std::function<void(const std::optional<QUrl>&)>;

    explicit ScreenRecorder(QObject* parent = nullptr);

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

    // Whether the controls may request a start: idle with no start under way.
    bool canStart() const { return phase_.kind == Phase::idle && !startInFlight_; }

    // The user's stop, by phase (see the contract).
    void stop();
    // In the countdown only: ends it without recording; onFinished gets none.
    void cancelStart();
    // Ends a recording that is saving: idle, then onFinished.
    QCoro::Task<> finish();

Q_SIGNALS:
    void phaseChanged();
    void startInFlightChanged();
    void startCancelledChanged();
    void onFinishedChanged();
    void lastRecordingChanged();

private:
    Phase phase_;
    bool startInFlight_ = false;
    bool startCancelled_ = false;
    Finished onFinished_;
    std::optional<QUrl> lastRecording_;
};

} // namespace tarnwick
