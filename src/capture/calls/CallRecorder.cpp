/*
 * Takes a call from its live sources to one saved file, moving through phases on the main thread.
 * start makes a work folder and opens the call audio, then the microphone; their blocks go to the
 * CallTrack objects in Sides, whose levels a timer publishes. stop closes the tracks and mixes
 * them, and discard drops them. As these are coroutines, a discard can arrive while another is
 * suspended: connecting_ and abandoned_ settle that for start, saving_ for stop.
 */
#include "capture/calls/CallRecorder.h"

#include "capture/calls/CallFailure.h"
#include "capture/calls/CallMixdown.h"
#include "capture/calls/CallTrack.h"
#include "core/jobs/CancelFlag.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/MonitorCapture.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/threads/SerialQueue.h"
#include "platform/threads/WorkPool.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

constexpr int kMeterMilliseconds = 100;
constexpr int kMicBitRate = 96000;
constexpr int kCallAudioBitRate = 128000;

// Turns a refusal into the sentence to show. Only the general failure carries the reason given by
// the capture; the other two have fixed sentences.
QString callAudioProblem(const MonitorCapture::Refusal& refusal)
{
    switch (refusal.kind) {
    case MonitorCapture::Refusal::Kind::noServer: return CallFailure::noServer().message();
    case MonitorCapture::Refusal::Kind::noOutput: return CallFailure::noOutput().message();
    case MonitorCapture::Refusal::Kind::failed: break;
    }
    return localized(u"The call audio couldn't be recorded: %1"_s).arg(refusal.reason);
}

} // namespace

// The running sources and their tracks. Destroyed in reverse order: the
// monitor stops first, then the microphone's queue drains.
struct CallRecorder::Sides {
    std::unique_ptr<CallTrack> micTrack;
    std::unique_ptr<CallTrack> systemTrack;
    std::unique_ptr<SerialQueue> micQueue;  // the microphone's blocks, coded off the main thread
    std::unique_ptr<MonitorCapture> monitor;

    // Blocking: not on the main thread.
    ClosedTracks close()
    {
        // The monitor's handler holds a bare pointer to systemTrack, so the source stops before
        // that track is finished.
        if (monitor)
            monitor->stop();
        // Destroying the queue drains it, so blocks already posted still reach micTrack before
        // finish closes the file.
        micQueue.reset();
        ClosedTracks closed;
        if (micTrack) {
            closed.mic = micTrack->finish();
            closed.micFirst = micTrack->firstHeard();
        }
        if (systemTrack) {
            closed.system = systemTrack->finish();
            closed.systemFirst = systemTrack->firstHeard();
        }
        return closed;
    }
};

CallRecorder::CallRecorder(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), meter_(new QTimer(this))
{
    if (!sources_.microphone)
        sources_.microphone = [] { return std::make_unique<AudioInput>(kRate); };
    if (!sources_.callAudio)
        sources_.callAudio = [] { return std::make_unique<MonitorCapture>(); };
    meter_->setInterval(kMeterMilliseconds);
    connect(meter_, &QTimer::timeout, this, &CallRecorder::meterStep);
}

CallRecorder::~CallRecorder()
{
    // Stopped before Sides is handed over, because the microphone's handler posts to the queue
    // inside it.
    if (mic_)
        mic_->stop();
    if (!sides_ && !work_)
        return;
    // Ownership passes to the task as bare pointers, so closing the tracks does not hold up the
    // main thread. The folder is deleted last, once the tracks in it are closed.
    Sides* sides = sides_.release();
    QTemporaryDir* work = work_.release();
    (void)QtConcurrent::run(&workPool(), [sides, work] {
        if (sides)
            (void)sides->close();
        delete sides;
        delete work;
    });
}

std::optional<QString> CallRecorder::workFolder() const
{
    return work_ ? std::optional(work_->path()) : std::nullopt;
}

double CallRecorder::systemOffset(std::optional<double> micFirst, std::optional<double> systemFirst)
{
    if (!micFirst || !systemFirst)
        return 0;
    // With the microphone first heard at 12.30 s and the call audio at 12.55 s the offset is 0.25.
    // Call audio heard first would give a negative value, which becomes 0.
    const double offset = *systemFirst - *micFirst;
    return std::isfinite(offset) && offset > 0 ? offset : 0;
}

void CallRecorder::setPhase(Phase phase)
{
    // An unchanged phase emits no signal. The message counts in the comparison, so a second
    // failure with another sentence is still announced.
    if (phase == phase_)
        return;
    phase_ = std::move(phase);
    Q_EMIT phaseChanged();
}

void CallRecorder::setStartedAt(std::optional<QDateTime> startedAt)
{
    if (startedAt == startedAt_)
        return;
    startedAt_ = std::move(startedAt);
    Q_EMIT startedAtChanged();
}

// Runs in three steps: the work folder, the call audio, the microphone. The main thread is free
// while the first two are awaited, so a discard may come in between; from the microphone on there
// is no wait until the phase is recording or a failure is being undone.
QCoro::Task<> CallRecorder::start(bool mic, bool system)
{
    if (connecting_ || (phase_.kind != Phase::Kind::idle && phase_.kind != Phase::Kind::failed))
        throw Error(localized(u"A call is already being recorded."_s));
    if (!mic && !system)
        throw CallFailure::nothingToRecord();
    setStartedAt(std::nullopt);
    setPhase({Phase::Kind::starting, {}});
    // Until the sources answer, a discard must not take them away from
    // under this start: it only marks the start abandoned, and the start
    // ends what it began.
    connecting_ = true;
    abandoned_ = false;

    std::unique_ptr<QTemporaryDir> work = co_await onWorkPool(
        [] { return std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/vl-call-XXXXXX"_s); });
    if (!work->isValid()) {
        connecting_ = false;
        const QString problem = localized(u"Couldn't make a folder for the recording: %1"_s).arg(work->errorString());
        // If a discard came while the folder was being made, it has already set the phase to idle,
        // and the failure must not overwrite that. The exchange also clears the mark for the next
        // start.
        if (!std::exchange(abandoned_, false))
            setPhase(Phase::failed(problem));
        throw CallFailure(problem);
    }
    const QString folder = work->path();
    // Replaces the folder of an earlier recording that was not cleaned up; a QTemporaryDir removes
    // its folder when destroyed.
    work_ = std::move(work);
    sides_ = std::make_unique<Sides>();
    Sides* sides = sides_.get();

    std::optional<QString> problem;
    if (system) {
        sides->systemTrack = std::make_unique<CallTrack>(nativePath(folder + u"/system.m4a"_s),
                                                         MonitorCapture::kChannels, kCallAudioBitRate,
                                                         CallTrack::Meter::peak);
        sides->monitor = sources_.callAudio();
        CallTrack* track = sides->systemTrack.get();
        MonitorCapture* monitor = sides->monitor.get();
        const MonitorCapture::Samples onSamples = [track](const float* samples, qsizetype frames, double heardAt) {
            track->take(samples, frames, heardAt);
        };
        // The handler lives in the coroutine's frame, which outlasts the awaited call, so a
        // pointer to it is enough for the work pool.
        const MonitorCapture::Samples* handler = &onSamples;
        const std::optional<MonitorCapture::Refusal> refusal =
            co_await onWorkPool([monitor, handler] { return monitor->start(*handler); });
        if (refusal)
            problem = callAudioProblem(*refusal);
    }
    // Must be cleared before either discard below; while it is set, discard only marks the start
    // abandoned and returns without ending anything.
    connecting_ = false;
    if (abandoned_) {
        abandoned_ = false;
        co_await discard();
        throw CallFailure(localized(u"The recording was stopped before it started."_s));
    }
    // The microphone is opened only once the call audio runs, so a refusal there never turns it
    // on.
    if (!problem && mic) {
        sides->micTrack = std::make_unique<CallTrack>(nativePath(folder + u"/mic.m4a"_s), 1, kMicBitRate,
                                                      CallTrack::Meter::meanPower);
        sides->micQueue = std::make_unique<SerialQueue>(u"call.mic"_s);
        CallTrack* track = sides->micTrack.get();
        SerialQueue* queue = sides->micQueue.get();
        mic_ = sources_.microphone();
        const int rate = mic_->rate();
        problem = mic_->start([track, queue, rate](QList<float> chunk) {
            // A chunk arrives after its last sample was heard, so its length is taken off to get
            // the time of its first: 4800 samples at 48000 Hz give 0.1 s before now. The time is
            // taken here rather than in the queue, where waiting would shift it.
            const double heardAt = MonitorCapture::monotonicSeconds() - double(chunk.size()) / rate;
            queue->post([track, chunk = std::move(chunk), heardAt] { track->take(chunk.constData(), chunk.size(), heardAt); });
        });
    }
    if (problem) {
        // discard ends in the idle phase, so the failed phase has to be set after it.
        co_await discard();
        setPhase(Phase::failed(*problem));
        throw CallFailure(*problem);
    }
    setStartedAt(QDateTime::currentDateTime());
    setPhase({Phase::Kind::recording, {}});
    meter_->start();
}

void CallRecorder::meterStep()
{
    float mic = micLevel_;
    // Starts from 0 and not from the last value, so the call audio's level falls to 0 when there
    // is no such track; the microphone's above starts from its last value.
    float system = 0;
    if (sides_ && sides_->micTrack)
        mic = sides_->micTrack->level();
    if (sides_ && sides_->systemTrack)
        system = sides_->systemTrack->level();
    if (mic == micLevel_ && system == systemLevel_)
        return;
    micLevel_ = mic;
    systemLevel_ = system;
    Q_EMIT levelsChanged();
}

QCoro::Task<CallRecorder::ClosedTracks> CallRecorder::endSides()
{
    // Once the microphone is stopped and dropped here, Sides can be closed on the work pool, where
    // its queue is destroyed.
    if (mic_) {
        mic_->stop();
        mic_.reset();
    }
    // Moved into the frame, so sides_ is empty from here on: the meter finds no tracks, and
    // another call meanwhile gets empty ClosedTracks.
    const std::unique_ptr<Sides> sides = std::move(sides_);
    if (!sides)
        co_return ClosedTracks{};
    Sides* running = sides.get();
    co_return co_await onWorkPool([running] { return running->close(); });
}

QCoro::Task<> CallRecorder::removeWork()
{
    const std::unique_ptr<QTemporaryDir> work = std::move(work_);
    if (!work)
        co_return;
    QTemporaryDir* folder = work.get();
    co_await onWorkPool([folder] {
        (void)folder->remove();
        // The folder was removed on the work pool; without this the destructor would try again on
        // the main thread.
        folder->setAutoRemove(false);
    });
}

// Valid only while recording. The order is fixed: the tracks must be closed before they can be
// mixed, and their first-heard times, which give the offset, come with the closing.
QCoro::Task<CallRecorder::Recording> CallRecorder::stop(const QUrl& folder)
{
    if (phase_.kind != Phase::Kind::recording)
        throw Error(localized(u"No call is being recorded."_s));
    meter_->stop();
    setPhase({Phase::Kind::saving, {}});
    Recording record;
    record.started = startedAt_.value_or(QDateTime::currentDateTime());
    // Set before the tracks close, so that a discard meanwhile stops the
    // mix-down too and leaves the phase as it set it.
    const std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    // Shared with the member so that discard can cancel it, while the local copy keeps the flag
    // alive for the mix-down that holds it by reference.
    saving_ = cancel;
    const ClosedTracks closed = co_await endSides();
    if (closed.mic)
        record.mic = fileURL(*closed.mic);
    if (closed.system)
        record.system = fileURL(*closed.system);
    record.systemOffset = closed.mic ? systemOffset(closed.micFirst, closed.systemFirst) : 0;

    const QString name = CallMixdown::recordingName(record.started);
    const CallMixdown::Tracks tracks{record.mic, record.system, record.systemOffset};
    std::exception_ptr failure;
    QString sentence;
    try {
        record.combined = co_await CallMixdown::mixDownAsync(tracks, folder, name, *cancel);
    } catch (const Error& error) {
        sentence = error.message();
        // Kept so that the phase is set before the error is thrown on to the caller.
        failure = std::current_exception();
    }
    // Clears the member only if it still holds this call's flag.
    if (saving_ == cancel)
        saving_.reset();
    if (failure) {
        // A discard meanwhile has set the phase already.
        if (!cancel->isCancelled())
            setPhase(Phase::failed(sentence));
        std::rethrow_exception(failure);
    }
    const QUrl* saved = &record.combined;
    record.duration = co_await onWorkPool([saved] { return CallMixdown::duration(*saved); });
    setPhase({Phase::Kind::idle, {}});
    setStartedAt(std::nullopt);
    co_return record;
}

QCoro::Task<> CallRecorder::discard()
{
    meter_->stop();
    if (connecting_) {
        // The start under way ends the sources and the folder once the
        // sound server has answered it.
        abandoned_ = true;
        setPhase({Phase::Kind::idle, {}});
        setStartedAt(std::nullopt);
        co_return;
    }
    // The cancelled mix-down throws inside stop, which sees the flag and leaves the phase alone.
    if (saving_)
        saving_->cancel();
    (void)co_await endSides();
    // The tracks lie in this folder, so it goes only after endSides has been awaited.
    co_await removeWork();
    setPhase({Phase::Kind::idle, {}});
    setStartedAt(std::nullopt);
}

// Touches only the work folder; the phase, the start time and the levels stay as they are.
QCoro::Task<> CallRecorder::cleanUp() { co_await removeWork(); }

} // namespace tarnwick
