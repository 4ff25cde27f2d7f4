// Starting a recording: the countdown, the capture, the writer and the
// sources, and the two ways a start that does not reach recording unwinds.
#include "capture/recorder/ScreenRecorder.h"

#include "capture/recorder/CameraCapture.h"
#include "capture/recorder/MicCapture.h"
#include "capture/recorder/RecorderError.h"
#include "capture/recorder/RecordingWriter.h"
#include "capture/recorder/WriterSetup.h"
#include "capture/studio/CursorLogger.h"
#include "core/files/FreeNames.h"
#include "core/recordings/StudioTrack.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace tarnwick {

namespace {

// Runs `deliver` on the recorder on the main thread, later, unless the
// recorder is gone by then. Any thread.
template <typename Deliver>
void onRecorder(const QPointer<ScreenRecorder>& recorder, Deliver deliver)
{
    // The call is queued on the application object, not on the recorder, because this may run on a
    // capture thread while the main thread destroys the recorder. The pointer is looked at inside
    // the queued call, on the main thread.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [recorder, deliver = std::move(deliver)]() mutable {
            if (ScreenRecorder* alive = recorder.data())
                deliver(*alive);
        },
        Qt::QueuedConnection);
}

} // namespace

void ScreenRecorder::start(const Area& area, int countdownSeconds, const QSet<quint32>& excluding)
{
    if (!canStart())
        return;
    // A cancellation left over from the previous request would otherwise make begin() unwind this
    // one at its first check.
    setStartCancelled(false);
    excluded_ = excluding;
    // countdown() runs at once up to its first wait, so it reads this same number from requests_
    // before anything can change it.
    const quint64 request = ++requests_;
    countdownTask_ = request;
    countdown(area, countdownSeconds);
}

// The area is taken by value: the coroutine outlives the call to start(), whose reference may be
// gone after the first sleep.
QCoro::Task<> ScreenRecorder::countdown(Area area, int seconds)
{
    const QPointer<ScreenRecorder> self(this);
    const quint64 request = requests_;
    if (seconds > 0) {
        const std::shared_ptr<Clock> clock = services_.clock;
        // With 3 seconds the phase shows 3, 2 and 1, each followed by one sleep, and begin() runs
        // after the third. With 0 or less the loop is skipped and the phase stays as it was.
        for (int left = seconds; left >= 1; --left) {
            setPhase(Phase::inCountdown(left));
            co_await clock->sleep(std::chrono::seconds(1));
            // A cancelled countdown finds countdownTask_ empty and an outdated one finds a newer
            // number, so either ends here without touching the phase.
            if (!self || countdownTask_ != request)
                co_return;
        }
    }
    co_await begin(area);
}

// The handlers hold a guarded pointer and copy what they are given into the queued call, so a
// stream that outlives the recorder does no harm to it and the sample does not depend on the
// callback's reference.
ScreenCaptureStream::Handlers ScreenRecorder::streamHandlers()
{
    const QPointer<ScreenRecorder> self(this);
    ScreenCaptureStream::Handlers handlers;
    handlers.frame = [self](ScreenCaptureStream::FrameStatus status, const MediaSample& sample) {
        if (status == ScreenCaptureStream::FrameStatus::complete)
            onRecorder(self, [sample](ScreenRecorder& recorder) { recorder.appendScreen(sample); });
        else if (sample.pts)
            onRecorder(self, [pts = *sample.pts](ScreenRecorder& recorder) { recorder.noteScreenTime(pts); });
    };
    handlers.sound = [self](const MediaSample& sample) {
        onRecorder(self, [sample](ScreenRecorder& recorder) { recorder.appendAudio(sample, QStringLiteral("system")); });
    };
    handlers.stopped = [self](const QString& reason) {
        onRecorder(self, [reason](ScreenRecorder& recorder) { recorder.streamStopped(reason); });
    };
    return handlers;
}

QCoro::Task<> ScreenRecorder::begin(Area area)
{
    // The recorder can be destroyed during a wait, while this coroutine's own locals live on.
    // After a wait, `self` has to be tested before a member is used.
    const QPointer<ScreenRecorder> self(this);
    setArea(area);
    setWarnings({});
    setStartInFlight(true);
    std::optional<QString> problem;
    bool streamStarted = false;
    // Ends a start that cannot go on: quietly if a stop came meanwhile, otherwise as failed.
    // `problem` must be set before the call, since the second branch reads it unchecked. The flag
    // falls last, so canStart() stays false during the cleanup.
    auto unwind = [&]() -> QCoro::Task<> {
        capturing_ = false;
        if (startCancelled_)
            co_await abandonStart(streamStarted);
        else
            co_await fail(*problem);
        if (self)
            setStartInFlight(false);
    };

    // What is captured: the window must still be shown; a region or the
    // full screen needs a display.
    const RecorderScreens screens = services_.screens();
    try {
        if (area.kind == Area::window) {
            // Copied into locals because the pool's lambda refers to them while it runs, when the
            // recorder and its services may already be gone.
            const auto shown = services_.windowShown;
            const quint32 window = area.windowId;
            if (!co_await onWorkPool([&shown, &window] { return shown(window); }))
                throw RecorderError::windowGone();
        } else if (!screens.screenFor(area)) {
            throw RecorderError::noDisplay();
        }
    } catch (const Error& error) {
        // The message is carried out of the handler because co_await is not allowed inside a catch
        // block; the unwinding follows below.
        problem = error.message();
    }
    if (!self)
        co_return;
    if (problem) {
        co_await unwind();
        co_return;
    }
    // Nothing has been opened yet, so a cancelled start has only its flag to drop.
    if (startCancelled_) {
        setStartInFlight(false);
        co_return;
    }

    CaptureGeometry geometry;
    try {
        geometry = captureGeometry(area, screens, format);
    } catch (const Error& error) {
        problem = error.message();
    }
    if (problem) {
        co_await unwind();
        co_return;
    }

    // The movie's name, free in the folder, and no side files of an
    // earlier recording that had it.
    const QUrl folder = destinationFolder;
    // This wall time goes into the name; startedAt_ is read again once everything runs, so the two
    // can differ by the time the steps between them take.
    const QString name = fileName(services_.wallNow(), format);
    const QUrl tracks = services_.tracksFolder;
    std::optional<QUrl> output;
    try {
        // Captured by reference: GCC 12 mishandles a lambda's copies inside co_await.
        output = co_await onWorkPool([&folder, &name, &tracks] {
            QUrl url = FileOps::duplicateURL(QUrl::fromLocalFile(localPath(folder) + u'/' + name));
            StudioTrack::clear(url, tracks);
            return url;
        });
    } catch (const Error& error) {
        problem = error.message();
    }
    if (!self)
        co_return;
    if (problem) {
        co_await unwind();
        co_return;
    }

    // The order matters: the writer's input 0 is the picture, and a kind's position here plus one
    // is its sound input. With both, "system" is 1 and "mic" is 2; the microphone alone is 1.
    QStringList kinds;
    if (systemAudio)
        kinds.append(QStringLiteral("system"));
    if (microphone) {
        if (co_await services_.devices.requestAccess(CaptureDevices::Media::audio))
            kinds.append(QStringLiteral("mic"));
        else
            setWarnings(warnings_ + QStringList{localized(QStringLiteral(
                            "Recorded without the microphone: Tarnwick has no access to it. Allow it in the "
                            "desktop's privacy settings for the microphone."))});
        if (!self)
            co_return;
    }
    bool cameraAllowed = false;
    if (camera) {
        cameraAllowed = co_await services_.devices.requestAccess(CaptureDevices::Media::video);
        if (!self)
            co_return;
        // A refused camera leaves a warning and the recording goes on without it.
        if (!cameraAllowed)
            setWarnings(warnings_ + QStringList{localized(QStringLiteral(
                            "Recorded without the camera: Tarnwick has no access to it. Allow it in the "
                            "desktop's privacy settings for the camera."))});
    }
    if (startCancelled_) {
        setStartInFlight(false);
        co_return;
    }

    // The writer, then the capture.
    ScreenCaptureStream::Request request;
    request.window = area.kind == Area::window ? std::optional(area.windowId) : std::nullopt;
    request.source = geometry.source;
    request.screen = geometry.screen;
    request.frameRate = std::max(frameRate, 1);
    // When the pointer is to be kept separately, it is left out of the pictures; the logger
    // records it beside them.
    request.showsCursor = !cursorSeparate;
    request.capturesAudio = kinds.contains(QStringLiteral("system"));
    try {
        WriterSetup::Request setup;
        setup.path = QFile::encodeName(localPath(*output));
        setup.width = geometry.output.width;
        setup.height = geometry.output.height;
        setup.format = format;
        setup.frameRate = frameRate;
        setup.audioKinds = kinds;
        setup.makeMovie = services_.makeMovie;
        std::unique_ptr<MovieWriter> movie = co_await WriterSetup::makeWriter(setup);
        if (!self)
            co_return;
        // Kept in the member before the stream is opened, so that a failure to open it lets
        // releaseSources() discard the movie already begun.
        writer_ = std::make_unique<RecordingWriter>(std::move(movie));
        // Must be the same list the writer was set up with, because appendAudio() finds the
        // writer's input by searching it.
        audioKinds_ = kinds;
        sessionStarted_ = false;
        outputURL_ = output;
        const auto open = services_.openStream;
        stream_ = co_await onWorkPool([&open, &request] { return open(request); });
    } catch (const Error& error) {
        problem = error.message();
    }
    if (!self)
        co_return;
    if (problem) {
        co_await unwind();
        co_return;
    }
    // Set before the stream starts: samples may arrive while its start is still awaited, and
    // appendScreen() and appendAudio() drop them while this is false.
    capturing_ = true;
    // A second owner keeps the stream alive during its start, even if fail() moves stream_ out
    // meanwhile, and lets the comparison below notice that.
    const std::shared_ptr<ScreenCaptureStream> stream = stream_;
    bool declined = false;
    try {
        co_await stream->start(streamHandlers());
    } catch (const CaptureDeclined&) {
        // Kept apart from `problem`, which would end the start as failed with a message.
        declined = true;
    } catch (const Error& error) {
        problem = error.message();
    }
    if (!self)
        co_return;
    if (stream_ != stream) {
        // The stream ended while it started and that failure has unwound
        // this start already.
        if (!problem && !declined)
            co_await stream->stop();
        // fail() leaves this flag alone, so the start it unwound has to clear it here.
        if (self)
            setStartInFlight(false);
        co_return;
    }
    if (declined) {
        // The user said no in the desktop's own dialog: the start ends as
        // a cancelled one, quietly, unless a stop meanwhile ended it so.
        co_await abandonStart(false);
        if (!self)
            co_return;
        // A stop has already ended the phase and told onFinished, which is to hear of a request
        // once.
        if (!startCancelled_) {
            setPhase(Phase::of(Phase::idle));
            tellFinished(std::nullopt);
        }
        setStartInFlight(false);
        co_return;
    }
    streamStarted = !problem;
    if (problem) {
        co_await unwind();
        co_return;
    }
    // The stream runs by now, so unlike the earlier cancellations this one has to stop it and
    // discard the writer's file.
    if (startCancelled_) {
        co_await abandonStart(true);
        if (self)
            setStartInFlight(false);
        co_return;
    }

    // The sources beside the screen.
    if (kinds.contains(QStringLiteral("mic"))) {
        auto mic = std::make_unique<MicCapture>();
        mic->setOnBuffer([self](const MediaSample& sample) {
            onRecorder(self, [sample](ScreenRecorder& recorder) { recorder.appendAudio(sample, QStringLiteral("mic")); });
        });
        const std::optional<QString> device = micDeviceID;
        try {
            // Qt Multimedia's devices are asked on the main thread; the
            // input itself opens on the capture's own thread.
            mic->start(device);
            // Taken over only after a successful start. If it throws, the recording goes on with
            // "mic" still among the kinds; its input gets no sound, and finish() leaves it out of
            // the track list.
            mic_ = std::move(mic);
        } catch (const Error& error) {
            setWarnings(warnings_ + QStringList{error.message()});
        }
    }
    if (cameraAllowed) {
        const QUrl movie = QUrl::fromLocalFile(localPath(services_.tracksFolder) + u'/' + StudioTrack::key(*output)
                                               + QStringLiteral(".camera.mov"));
        auto cam = std::make_unique<CameraCapture>(movie, services_.cameraFrames());
        try {
            cam->start(cameraDeviceID);
            cam_ = std::move(cam);
        } catch (const Error& error) {
            setWarnings(warnings_ + QStringList{error.message()});
        }
    }
    // The screens are asked for anew, as they may have changed during the waits above. The logger
    // gets the host clock so that finish() can line its times up with the first picture's.
    logger_ = std::make_unique<CursorLogger>(services_.screens().loggedArea(area), services_.pointerSource(),
                                             services_.hostNow);
    logger_->start();
    setStartedAt(services_.wallNow());
    // The phase changes before the flag falls. After a countdown of 0 the phase is still idle
    // here, and the other order would make canStart() true for a moment.
    setPhase(Phase::of(Phase::recording));
    setStartInFlight(false);
}

QCoro::Task<> ScreenRecorder::releaseSources()
{
    const QPointer<ScreenRecorder> self(this);
    mic_.reset();
    // Moved out before the wait, so another unwinding that runs meanwhile finds no camera and does
    // not discard it twice. The writer is handled alike below.
    if (std::unique_ptr<CameraCapture> cam = std::move(cam_))
        co_await cam->discard();
    if (!self)
        co_return;
    audioKinds_.clear();
    if (logger_)
        logger_->stop();
    logger_.reset();
    firstFrameHost_.reset();
    resetPauseState();
    if (std::unique_ptr<RecordingWriter> writer = std::move(writer_))
        co_await writer->discard();
    if (!self)
        co_return;
    outputURL_.reset();
    setStartedAt(std::nullopt);
    // Left true, this would keep the next movie from starting its session at its first picture.
    sessionStarted_ = false;
    lastScreenPTS_.reset();
    systemSoundEnd_.reset();
    pausedAtLastScreen_ = 0;
}

// Leaves the phase and onFinished to the caller or to the stop that cancelled the start.
QCoro::Task<> ScreenRecorder::abandonStart(bool stopStream)
{
    const QPointer<ScreenRecorder> self(this);
    capturing_ = false;
    if (std::shared_ptr<ScreenCaptureStream> stream = std::move(stream_)) {
        if (stopStream)
            co_await stream->stop();
    }
    if (self)
        co_await releaseSources();
}

QCoro::Task<> ScreenRecorder::fail(QString message)
{
    const QPointer<ScreenRecorder> self(this);
    // Cleared before the first wait, so samples already queued are dropped while the stream stops.
    capturing_ = false;
    if (std::shared_ptr<ScreenCaptureStream> stream = std::move(stream_))
        co_await stream->stop();
    if (!self)
        co_return;
    co_await releaseSources();
    if (!self)
        co_return;
    // Told after the sources are released, so whoever reacts to the failure finds no writer or
    // output left.
    setPhase(Phase::failedWith(message));
    tellFinished(std::nullopt);
}

} // namespace tarnwick
