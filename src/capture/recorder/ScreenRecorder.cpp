#include "capture/recorder/ScreenRecorder.h"

#include "core/panes/ObservedField.h"

#include <QTimer>

namespace tarnwick {

ScreenRecorder::ScreenRecorder(QObject* parent) : QObject(parent) {}

void ScreenRecorder::setPhase(const Phase& phase) { storeObserved(this, phase_, phase, &ScreenRecorder::phaseChanged); }

void ScreenRecorder::setStartInFlight(bool inFlight)
{
    storeObserved(this, startInFlight_, inFlight, &ScreenRecorder::startInFlightChanged);
}

void ScreenRecorder::setStartCancelled(bool cancelled)
{
    storeObserved(this, startCancelled_, cancelled, &ScreenRecorder::startCancelledChanged);
}

void ScreenRecorder::setOnFinished(Finished handler)
{
    onFinished_ = std::move(handler);
    Q_EMIT onFinishedChanged();
}

void ScreenRecorder::stop()
{
    switch (phase_.kind) {
    case Phase::countdown: cancelStart(); return;
    case Phase::idle: return;
    case Phase::recording:
        setPhase(Phase::of(Phase::saving));
        // Its own task, so the caller sees saving before anything ends.
        QTimer::singleShot(0, this, [this] { finish(); });
        return;
    case Phase::failed:
    case Phase::saving: setPhase(Phase::of(Phase::idle)); return;
    }
}

void ScreenRecorder::cancelStart()
{
    if (phase_.kind != Phase::countdown)
        return;
    setStartCancelled(true);
    setPhase(Phase::of(Phase::idle));
    if (onFinished_)
        onFinished_(std::nullopt);
}

QCoro::Task<> ScreenRecorder::finish()
{
    // No writer exists without capture, so no file is ever completed.
    const std::optional<QUrl> finished;
    storeObserved(this, lastRecording_, finished, &ScreenRecorder::lastRecordingChanged);
    setPhase(Phase::of(Phase::idle));
    // The handler may replace itself (the quit coordinator chains onto it).
    if (const Finished handler = onFinished_)
        handler(finished);
    co_return;
}

} // namespace tarnwick
