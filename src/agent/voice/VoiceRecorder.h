#pragma once

#include "platform/time/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace tarnwick {

class AudioInput;

// Records one spoken command from the microphone as 16 kHz mono float
// samples, shows its loudness, learns the room's noise floor from the first
// three chunks and ends the capture by itself: 1.6 s after the last speech,
// after 7 s without any, after 30 s in all (each test strictly more than).
//
// Contract:
// - `start` always stops a running capture first (without `onFinish`) and
//   reports only through `phase`: listening, or failed with its sentence. A
//   first failed start is tried once more 0.4 s later on the clock; only
//   the second failure is shown.
// - `stop` while listening stops the input, moves to finished and calls
//   `onFinish` once with every sample since the input started when speech
//   was heard, else with none; in any other phase it does nothing.
// - `stopEngine` stops the input without `onFinish` and without touching
//   `phase`; the level is 0 afterwards.
// - `collectChunk` is the sample path the input feeds: the chunk is kept
//   and its loudness goes through the level, speech and end tests.
// - Setters notify only on a change. Main thread; `capturedSamples` may be
//   read on any thread.
class VoiceRecorder : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, listening, finished, failed };
    using Input = std::function<std::unique_ptr<AudioInput>()>;
    using Finish = std::function<void(QList<float>)>;

    static constexpr double kSpeechFloor = 0.012;
    static constexpr double kFloorFactor = 2.5;
    static constexpr auto kRetryDelay = std::chrono::milliseconds(400);
    static constexpr auto kPauseAfterSpeech = std::chrono::milliseconds(1600);
    static constexpr auto kNoSpeechLimit = std::chrono::seconds(7);
    static constexpr auto kCaptureLimit = std::chrono::seconds(30);

    // `input` makes a fresh microphone for each start attempt (none: the
    // desktop's default input).
    explicit VoiceRecorder(std::shared_ptr<Clock> clock = Clock::system(), Input input = {},
                           QObject* parent = nullptr);
    ~VoiceRecorder() override;

    Phase phase() const { return phase_; }
    // The sentence of a failed phase; empty otherwise.
    const QString& failure() const { return failure_; }
    double level() const { return level_; }
    bool heardSpeech() const { return heardSpeech_; }
    double noiseFloor() const { return noiseFloor_; }
    void setOnFinish(Finish onFinish) { onFinish_ = std::move(onFinish); }
    // Sets the phase (idle, listening, finished); a session resets it so.
    void setPhase(Phase phase);

    QCoro::Task<> start();
    void stop();
    void stopEngine();
    QList<float> capturedSamples() const;
    void collectChunk(QList<float> chunk);

    // The loudness a chunk must pass to count as speech.
    static double speechThreshold(double noiseFloor);
    // Whether a sentence is about the microphone refusing access.
    static bool isPermissionProblem(const QString& message);
    // Opens the desktop's sound settings (pavucontrol) when installed.
    static void openMicrophoneSettings();

Q_SIGNALS:
    void phaseChanged();
    void levelChanged();
    void heardSpeechChanged();

private:
    std::optional<QString> startEngine();
    void handleLevel(double rms);
    void setFailed(const QString& message);
    void setLevel(double level);
    void setHeardSpeech(bool heard);

    std::shared_ptr<Clock> clock_;
    Input makeInput_;
    std::unique_ptr<AudioInput> input_;
    Phase phase_ = Phase::idle;
    QString failure_;
    double level_ = 0;
    bool heardSpeech_ = false;
    Finish onFinish_;
    mutable std::mutex lock_;
    QList<float> collected_;
    Clock::Duration started_{};
    Clock::Duration lastVoice_{};
    double noiseFloor_ = 0;
    int calibrated_ = 0;
    // Moves with every start, so a start that resumes after a newer one
    // leaves the recorder alone.
    int attempt_ = 0;
};

} // namespace tarnwick
