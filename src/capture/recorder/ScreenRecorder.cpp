/*
 * Keeps the state of a screen recording that the interface observes, and the rules for pausing,
 * stopping and cancelling it. Changes go through small setters that pass the member and its signal
 * to `storeObserved`. Clocks, devices, displays and streams come in through Services, so a caller
 * can supply others. A stop leads from recording to saving, with the finishing run from the event
 * loop; a countdown goes straight back to idle.
 */
#include "capture/recorder/ScreenRecorder.h"

#include "capture/recorder/CameraCapture.h"
#include "capture/recorder/CaptureRoad.h"
#include "capture/recorder/CursorPositionSource.h"
#include "capture/recorder/MicCapture.h"
#include "capture/recorder/RecorderError.h"
#include "capture/recorder/RecordingWriter.h"
#include "capture/studio/CursorLogger.h"
#include "capture/studio/X11PointerSource.h"
#include "core/panes/ObservedField.h"
#include "core/recordings/TrackFolder.h"
#include "platform/media/HostClock.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>

namespace tarnwick {

ScreenRecorder::Services ScreenRecorder::Services::standard()
{
    Services services;
    services.screens = &RecorderScreens::current;
    services.devices = CaptureDevices::standard();
    // Read once and copied into the closures below, so that opening a stream and looking for a
    // window use the same X11 display.
    services.display = qgetenv("DISPLAY");
    services.openStream = [display = services.display](const ScreenCaptureStream::Request& request) {
        return CaptureRoad{QDBusConnection::sessionBus(), display, &Defaults::standard()}.open(request);
    };
    services.windowShown = [display = services.display](quint32 window) {
        return CaptureRoad{QDBusConnection::sessionBus(), display, &Defaults::standard()}.windowShown(window);
    };
    services.cameraFrames = &CameraFrames::standard;
    // The X11 source is preferred; the cursor position source stands in when there is none.
    services.pointerSource = []() -> std::unique_ptr<PointerSource> {
        if (std::unique_ptr<PointerSource> x11 = X11PointerSource::forApplication())
            return x11;
        return std::make_unique<CursorPositionSource>();
    };
    services.hostNow = &HostClock::nowSeconds;
    services.wallNow = &QDateTime::currentDateTime;
    services.clock = Clock::system();
    services.tracksFolder = FileOps::trackFolder();
    return services;
}

ScreenRecorder::ScreenRecorder(QObject* parent) : ScreenRecorder(Services::standard(), parent) {}

ScreenRecorder::ScreenRecorder(Services services, QObject* parent) : QObject(parent), services_(std::move(services))
{
    // A starting value that needs no settings: the Movies folder, or the home folder when the
    // system names none.
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    destinationFolder = QUrl::fromLocalFile(movies.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                                                             : movies);
}

ScreenRecorder::~ScreenRecorder() = default;

void ScreenRecorder::setPhase(const Phase& phase) { storeObserved(this, phase_, phase, &ScreenRecorder::phaseChanged); }

void ScreenRecorder::setStartInFlight(bool inFlight)
{
    storeObserved(this, startInFlight_, inFlight, &ScreenRecorder::startInFlightChanged);
}

void ScreenRecorder::setStartCancelled(bool cancelled)
{
    storeObserved(this, startCancelled_, cancelled, &ScreenRecorder::startCancelledChanged);
}

// Announced at each call, with no comparison to the handler before.
void ScreenRecorder::setOnFinished(Finished handler)
{
    onFinished_ = std::move(handler);
    Q_EMIT onFinishedChanged();
}

void ScreenRecorder::setMicMuted(bool muted) { storeObserved(this, micMuted_, muted, &ScreenRecorder::micMutedChanged); }

void ScreenRecorder::setArea(const Area& area) { storeObserved(this, area_, area, &ScreenRecorder::areaChanged); }

void ScreenRecorder::setStartedAt(const std::optional<QDateTime>& at)
{
    storeObserved(this, startedAt_, at, &ScreenRecorder::startedAtChanged);
}

void ScreenRecorder::setPaused(bool paused) { storeObserved(this, isPaused_, paused, &ScreenRecorder::pausedChanged); }

void ScreenRecorder::setWarnings(const QStringList& warnings)
{
    storeObserved(this, warnings_, warnings, &ScreenRecorder::warningsChanged);
}

void ScreenRecorder::setLastRecording(const std::optional<QUrl>& file)
{
    storeObserved(this, lastRecording_, file, &ScreenRecorder::lastRecordingChanged);
}

void ScreenRecorder::setFinishing(bool finishing)
{
    storeObserved(this, finishing_, finishing, &ScreenRecorder::finishingChanged);
}

// Called without a file when a start is cancelled; with no handler set, nothing happens.
void ScreenRecorder::tellFinished(const std::optional<QUrl>& file)
{
    // The handler may replace itself (the quit coordinator chains onto it).
    if (const Finished handler = onFinished_)
        handler(file);
}

// The time is written with dots, as 14.05.07, because a colon is not allowed in Windows file
// names. The quotes keep "at" literal; bare, its letters would be read as format codes.
QString ScreenRecorder::fileName(const QDateTime& start, RecordingFormat format)
{
    return QStringLiteral("Screen Recording ")
           + QLocale().toString(start.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss")) + u'.'
           + format.fileExtension();
}

QVideoSink* ScreenRecorder::cameraSession() const
{
    return cam_ ? cam_->previewSink() : nullptr;
}

// Recorded seconds by the wall clock, less the finished pauses and the one still open. Paused at
// 20 s and asked at 50 s, it gives 50 - 30 = 20, so the display stands still during a pause.
double ScreenRecorder::elapsed(const QDateTime& now) const
{
    if (!startedAt_ || now < *startedAt_)
        return 0;
    double paused = pausedWall_;
    if (pauseWallBegan_)
        paused += std::max(0.0, double(pauseWallBegan_->msecsTo(now)) / 1000.0);
    const double result = double(startedAt_->msecsTo(now)) / 1000.0 - paused;
    // The wall clock can be set back or forward during a recording, so the result is kept from
    // going below zero.
    return std::isfinite(result) && result > 0 ? result : 0;
}

// Pauses are timed on two clocks: the host clock for the pointer log, the camera and the pause
// spans, the wall clock for `elapsed`. Outside the recording phase it does nothing.
void ScreenRecorder::togglePause()
{
    if (phase_.kind != Phase::recording)
        return;
    const double now = services_.hostNow();
    // A pause without a start time is begun anew, which also guarantees that `pauseBegan_` has a
    // value in the resuming half.
    if (!isPaused_ || !pauseBegan_) {
        pauseBegan_ = now;
        pauseWallBegan_ = services_.wallNow();
        setPaused(true);
        if (logger_)
            logger_->setPausedAt(now);
        if (cam_) {
            cam_->setPaused(true);
            // Still the sum of the earlier pauses; the one beginning now is added when it ends.
            cam_->setPauseShift(pausedTotal_);
        }
        return;
    }
    // Pauses from 20 to 30 and from 50 to 55 make a total of 15 and two spans.
    pausedTotal_ += now - *pauseBegan_;
    pauseSpans_.append({*pauseBegan_, now});
    if (pauseWallBegan_)
        pausedWall_ += double(pauseWallBegan_->msecsTo(services_.wallNow())) / 1000.0;
    pauseBegan_.reset();
    pauseWallBegan_.reset();
    setPaused(false);
    if (logger_)
        logger_->resume(now);
    if (cam_) {
        // The new shift is set before the camera runs again, so that it never runs on with the old
        // one.
        cam_->setPauseShift(pausedTotal_);
        cam_->setPaused(false);
    }
}

// Clears the flag directly rather than through `togglePause`, so no span is added and neither the
// pointer log nor the camera is told. The microphone is unmuted too.
void ScreenRecorder::resetPauseState()
{
    setPaused(false);
    setMicMuted(false);
    pauseBegan_.reset();
    pauseWallBegan_.reset();
    pausedTotal_ = 0;
    pausedWall_ = 0;
    pauseSpans_.clear();
}

void ScreenRecorder::stop()
{
    // An open pause is closed while the phase is still recording. Once it is saving, `togglePause`
    // returns at once, and the last pause would be missing from the total and the spans.
    if (isPaused_)
        togglePause();
    countdownTask_.reset();
    switch (phase_.kind) {
    case Phase::countdown: cancelStart(); return;
    case Phase::idle: return;
    case Phase::recording:
        // From here no start may come before the finishing has ended.
        setFinishing(true);
        setPhase(Phase::of(Phase::saving));
        // Its own task, so the caller sees saving before anything ends.
        QTimer::singleShot(0, this, [this] { finish(); });
        return;
    // Only the phase goes back to idle here. `finishing_` is left as it is, so hiding the saving
    // state does not announce that the finishing has ended.
    case Phase::failed:
    case Phase::saving: setPhase(Phase::of(Phase::idle)); return;
    }
}

// Works only during the countdown. The cancelled mark is set before the phase changes, so whoever
// reacts to the idle phase can already tell a cancelled start from other ways of getting there.
void ScreenRecorder::cancelStart()
{
    if (phase_.kind != Phase::countdown)
        return;
    setStartCancelled(true);
    countdownTask_.reset();
    setPhase(Phase::of(Phase::idle));
    tellFinished(std::nullopt);
}

} // namespace tarnwick
