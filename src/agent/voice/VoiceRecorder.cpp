/*
 * Drives a microphone capture from start to finish. Starting opens a fresh input whose chunks go
 * to collectChunk, which stores the samples and passes their loudness on to handleLevel; that sets
 * the noise floor, notes speech and calls stop when a time limit passes. The attempt counter ties
 * a waiting retry to the start that began it, and a lock guards the sample list for readers on
 * other threads.
 */
#include "agent/voice/VoiceRecorder.h"

#include "platform/audio/AudioInput.h"

#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace tarnwick {

VoiceRecorder::VoiceRecorder(std::shared_ptr<Clock> clock, Input input, QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
    , makeInput_(input ? std::move(input) : Input([] { return std::make_unique<AudioInput>(); }))
{
    started_ = lastVoice_ = clock_->now();
}

VoiceRecorder::~VoiceRecorder() = default;

void VoiceRecorder::setPhase(Phase phase)
{
    if (phase == phase_ && failure_.isEmpty())
        return;
    phase_ = phase;
    failure_.clear();
    Q_EMIT phaseChanged();
}

void VoiceRecorder::setFailed(const QString& message)
{
    if (phase_ == Phase::failed && failure_ == message)
        return;
    phase_ = Phase::failed;
    failure_ = message;
    Q_EMIT phaseChanged();
}

void VoiceRecorder::setLevel(double level)
{
    if (level == level_)
        return;
    level_ = level;
    Q_EMIT levelChanged();
}

void VoiceRecorder::setHeardSpeech(bool heard)
{
    if (heard == heardSpeech_)
        return;
    heardSpeech_ = heard;
    Q_EMIT heardSpeechChanged();
}

QCoro::Task<> VoiceRecorder::start()
{
    QPointer<VoiceRecorder> self(this);
    stopEngine();
    // Leaving listening first makes the restart visible: setPhase stays silent when the phase
    // doesn't change.
    if (phase_ == Phase::listening)
        setPhase(Phase::idle);
    // Taken after stopEngine, which moves the counter too, so a later stopEngine or start during
    // the wait makes this attempt give up.
    const int attempt = ++attempt_;
    if (!startEngine()) {
        setPhase(Phase::listening);
        co_return;
    }
    // A microphone that was just released often refuses the first open.
    std::shared_ptr<Clock> clock = clock_;
    // The recorder may be destroyed during this wait, so the clock is held locally and `self` is
    // checked before any member is touched.
    co_await clock->sleep(kRetryDelay);
    if (!self || self->attempt_ != attempt)
        co_return;
    if (const std::optional<QString> problem = self->startEngine())
        self->setFailed(*problem);
    else
        self->setPhase(Phase::listening);
}

std::optional<QString> VoiceRecorder::startEngine()
{
    input_ = makeInput_();
    {
        std::lock_guard guard(lock_);
        collected_.clear();
    }
    setHeardSpeech(false);
    noiseFloor_ = 0;
    calibrated_ = 0;
    started_ = lastVoice_ = clock_->now();
    QPointer<VoiceRecorder> self(this);
    std::optional<QString> problem = input_->start([self](QList<float> chunk) {
        if (self)
            self->collectChunk(std::move(chunk));
    });
    if (problem)
        input_.reset();
    return problem;
}

void VoiceRecorder::collectChunk(QList<float> chunk)
{
    if (chunk.isEmpty())
        return;
    double sum = 0;
    for (const float x : std::as_const(chunk))
        sum += double(x * x);
    const double rms = std::sqrt(sum / double(chunk.size()));
    {
        // The lock must be released before handleLevel, which can reach capturedSamples through
        // stop; that takes the same non-recursive mutex and would deadlock.
        std::lock_guard guard(lock_);
        collected_.append(chunk);
    }
    handleLevel(rms);
}

// A floor of 0.002 gives 0.005, so the minimum 0.012 holds; a floor of 0.01 gives 0.025.
double VoiceRecorder::speechThreshold(double noiseFloor) { return std::max(kFloorFactor * noiseFloor, kSpeechFloor); }

void VoiceRecorder::handleLevel(double rms)
{
    if (phase_ != Phase::listening)
        return;
    // An rms of 0.125 already shows as full level.
    setLevel(std::min(1.0, 8 * rms));
    // Counts 0, 1 and 2 calibrate: the loudest of the three chunks becomes the floor, and none of
    // them can count as speech or end the capture.
    if (calibrated_ <= 2) {
        noiseFloor_ = std::max(noiseFloor_, rms);
        ++calibrated_;
        return;
    }
    const Clock::Duration now = clock_->now();
    if (rms > speechThreshold(noiseFloor_)) {
        setHeardSpeech(true);
        lastVoice_ = now;
    }
    const Clock::Duration elapsed = now - started_;
    if (heardSpeech_ && now - lastVoice_ > kPauseAfterSpeech) {
        stop();
        return;
    }
    if (elapsed > kCaptureLimit || (!heardSpeech_ && elapsed > kNoSpeechLimit))
        stop();
}

void VoiceRecorder::stop()
{
    if (phase_ != Phase::listening)
        return;
    // The collected samples outlive the input, so onFinish can still be given them.
    stopEngine();
    setPhase(Phase::finished);
    if (onFinish_)
        onFinish_(capturedSamples());
}

void VoiceRecorder::stopEngine()
{
    ++attempt_;
    if (input_) {
        input_->stop();
        input_.reset();
    }
    setLevel(0);
}

QList<float> VoiceRecorder::capturedSamples() const
{
    std::lock_guard guard(lock_);
    return heardSpeech_ ? collected_ : QList<float>();
}

bool VoiceRecorder::isPermissionProblem(const QString& message)
{
    // Matches the wording of the failure sentences, case included, so a change to those sentences
    // must be made here too.
    return message.contains(u"microphone")
        && (message.contains(u"macOS didn't let") || message.contains(u"is off for Tarnwick"));
}

void VoiceRecorder::openMicrophoneSettings()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
    if (!program.isEmpty())
        QProcess::startDetached(program, {QStringLiteral("--tab=4")});
}

} // namespace tarnwick
