#pragma once

#include <QDateTime>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class QTemporaryDir;
class QTimer;

namespace tarnwick {

class AudioInput;
class CancelFlag;
class MonitorCapture;

// Both sides of a call recorded at once: the microphone (AudioInput at
// 48 kHz mono) and what the computer plays (MonitorCapture), each coded as
// it is heard into its own track ("mic.m4a", "system.m4a") in a private
// work folder, then mixed into one file in the Call Notes folder.
//
// Contract:
// - `start` is refused unless the phase is idle or failed; with neither
//   source it throws CallFailure::nothingToRecord and nothing changes. It
//   makes a new work folder (0700, the tracks 0600), starts the call audio
//   before the microphone, and either both asked-for sources run (phase
//   recording, `startedAt` set, levels polled ten times a second) or none
//   does: any failure discards what had started, leaves no folder, sets the
//   phase failed with the sentence and throws it.
// - Levels, 0 to 1: the microphone's last block's mean power (CallLevels),
//   the call audio's last buffer's peak; published only when they change.
//   Without a microphone its level keeps its value; without call audio the
//   call-audio level reads 0.
// - `stop` closes both tracks, lines the call audio up at the difference of
//   the two sides' first buffers (never negative, 0 without both), mixes
//   them into `folder` (CallMixdown) and answers the record; the phase goes
//   back to idle, and the levels, the work folder and its tracks stay until
//   `cleanUp` or `discard`. A failed mix-down leaves the phase failed with
//   its sentence, keeps the folder and throws.
// - `discard` stops whatever runs (a mix-down under way is cancelled) and
//   removes the work folder; the phase is idle. While a start still waits
//   for the sound server, that start ends what it began once the server
//   answers and throws "The recording was stopped before it started.",
//   leaving the phase idle. `cleanUp` removes the work folder of the last
//   recording.
// - Main thread only; everything that waits on the disk, the sound server
//   or ffmpeg runs on the work pool while the tasks wait.
class CallRecorder : public QObject {
    Q_OBJECT
public:
    struct Phase {
        enum class Kind { failed, idle, starting, recording, saving };
        Kind kind = Kind::idle;
        QString message;  // failed: the sentence

        static Phase failed(QString message) { return {Kind::failed, std::move(message)}; }
        bool operator==(const Phase&) const = default;
    };

    struct Recording {
        QUrl combined;              // the saved file in the Call Notes folder
        std::optional<QUrl> mic;     // "mic.m4a"; none when not recorded
        std::optional<QUrl> system;  // "system.m4a"; none when not recorded or never heard
        double systemOffset = 0;     // seconds the call audio starts after the microphone
        QDateTime started;
        double duration = 0;         // of the saved file; 0 when unreadable
    };

    // Where the sources come from; empty members take the real ones.
    struct Sources {
        std::function<std::unique_ptr<AudioInput>()> microphone;
        std::function<std::unique_ptr<MonitorCapture>()> callAudio;
    };

    static constexpr int kRate = 48000;

    explicit CallRecorder(Sources sources = {}, QObject* parent = nullptr);
    // Whatever still runs is stopped and its folder removed on the work pool.
    ~CallRecorder() override;

    const Phase& phase() const { return phase_; }
    const std::optional<QDateTime>& startedAt() const { return startedAt_; }
    float micLevel() const { return micLevel_; }
    float systemLevel() const { return systemLevel_; }
    // The running or last recording's work folder.
    std::optional<QString> workFolder() const;

    QCoro::Task<> start(bool mic, bool system);
    QCoro::Task<Recording> stop(const QUrl& folder);
    QCoro::Task<> discard();
    QCoro::Task<> cleanUp();

    // How much later than the microphone the call audio starts: the
    // difference of their first buffers, raised to 0; 0 unless both exist.
    static double systemOffset(std::optional<double> micFirst, std::optional<double> systemFirst);

Q_SIGNALS:
    void phaseChanged();
    void startedAtChanged();
    void levelsChanged();

private:
    struct Sides;
    struct ClosedTracks {
        std::optional<QByteArray> mic;
        std::optional<QByteArray> system;
        std::optional<double> micFirst;
        std::optional<double> systemFirst;
    };

    void setPhase(Phase phase);
    void setStartedAt(std::optional<QDateTime> startedAt);
    void meterStep();
    // The running sources, stopped and closed on the work pool.
    QCoro::Task<ClosedTracks> endSides();
    QCoro::Task<> removeWork();

    Sources sources_;
    Phase phase_;
    std::optional<QDateTime> startedAt_;
    float micLevel_ = 0;
    float systemLevel_ = 0;
    std::unique_ptr<AudioInput> mic_;
    std::unique_ptr<Sides> sides_;
    std::unique_ptr<QTemporaryDir> work_;
    std::shared_ptr<CancelFlag> saving_;
    QTimer* meter_ = nullptr;
    bool connecting_ = false;  // a start waits for the sound server
    bool abandoned_ = false;   // and was discarded meanwhile
};

} // namespace tarnwick
