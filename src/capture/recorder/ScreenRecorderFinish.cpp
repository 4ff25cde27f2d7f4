// Finishing a recording: every source stopped, the movie completed (or
// kept as incomplete), the pointer track and the camera movie beside it.
#include "capture/recorder/ScreenRecorder.h"

#include "capture/recorder/CameraCapture.h"
#include "capture/recorder/MicCapture.h"
#include "capture/recorder/RecorderError.h"
#include "capture/recorder/RecordingWriter.h"
#include "capture/studio/CursorLogger.h"
#include "core/files/FreeNames.h"
#include "platform/files/NativePath.h"
#include "platform/media/HostClock.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QFile>
#include <QFileInfo>
#include <QCoro/QCoroTimer>
#include <QPointer>

namespace tarnwick {

namespace {

// "<name> (incomplete).<ext>" beside the movie, free by the copy rule.
QUrl incompleteURL(const QUrl& movie)
{
    const QFileInfo info(localPath(movie));
    return FileOps::duplicateURL(QUrl::fromLocalFile(info.absolutePath() + u'/' + info.completeBaseName()
                                                     + QStringLiteral(" (incomplete).") + info.suffix()));
}

} // namespace

QCoro::Task<> ScreenRecorder::awaitSystemSound()
{
    // The desktop's sound comes a few tenths of a second late: it is let
    // reach the last picture, for a second at most.
    const QPointer<ScreenRecorder> self(this);
    if (!stream_ || !capturing_ || !lastScreenPTS_ || !audioKinds_.contains(QStringLiteral("system")))
        co_return;
    const qint64 until = stoppedAt_.value_or(*lastScreenPTS_);
    const qint64 deadline = HostClock::nowNanos() + HostClock::kNanosPerSecond;
    while (self && HostClock::nowNanos() < deadline && (!systemSoundEnd_ || *systemSoundEnd_ < until))
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
}

QCoro::Task<> ScreenRecorder::finish()
{
    const QPointer<ScreenRecorder> self(this);
    // No start may take the recording's fields until this ends.
    setFinishing(true);
    stoppedAt_ = HostClock::nanosFromSeconds(services_.hostNow());
    co_await awaitSystemSound();
    if (!self)
        co_return;
    if (std::shared_ptr<ScreenCaptureStream> stream = std::move(stream_))
        co_await stream->stop();
    if (!self)
        co_return;
    capturing_ = false;
    mic_.reset();

    bool cameraComplete = false;
    std::unique_ptr<CameraCapture> camera = std::move(cam_);
    if (camera)
        cameraComplete = co_await camera->stop();
    if (!self)
        co_return;

    if (sessionStarted_ && writer_ && writer_->status() == MovieWriter::Status::writing && lastScreenPTS_)
        // The newest screen time on the written time line: a pause closed by
        // the stop does not move the end.
        writer_->endSession(*lastScreenPTS_ - HostClock::nanosFromSeconds(pausedAtLastScreen_));
    if (writer_ && writer_->status() == MovieWriter::Status::writing)
        co_await writer_->finish();
    if (!self)
        co_return;

    std::optional<QUrl> finished;
    if (writer_ && writer_->status() == MovieWriter::Status::completed)
        finished = outputURL_;
    std::optional<QString> failure;
    if (writer_ && !finished && outputURL_) {
        // What was written is kept, under a name that says it is not whole.
        QString reason = writer_->failureReason();
        if (reason.isEmpty())
            reason = localized(QStringLiteral("the video file stopped being written"));
        failure = RecorderError::notFinished(reason).message();
        const QUrl movie = *outputURL_;
        std::optional<QUrl> target;
        try {
            target = co_await onWorkPool([&movie] { return incompleteURL(movie); });
        } catch (const Error&) {
        }
        if (target && self)
            (void)co_await writer_->keepUnfinished(QFile::encodeName(localPath(*target)));
        if (!self)
            co_return;
    }

    if (logger_)
        logger_->stop();
    if (finished && logger_) {
        const double since = firstFrameHost_.value_or(services_.hostNow());
        CursorTrack track = logger_->finish(cursorSeparate, since);
        // The sound tracks in the movie's order; one that took no sound is
        // not in the movie, so it is not listed either.
        QStringList kinds;
        for (qsizetype index = 0; index < audioKinds_.size(); ++index)
            if (writer_->wrote(std::size_t(index) + 1))
                kinds.append(audioKinds_[index]);
        track.audioTracks = kinds;
        if (cameraComplete && camera) {
            const std::optional<double> cameraFirst = camera->firstHost();
            if (cameraFirst && firstFrameHost_)
                track.cameraOffset = *cameraFirst - *firstFrameHost_;
        }
        const QUrl recording = *finished;
        const QUrl folder = services_.tracksFolder;
        // By reference: GCC 12 mishandles a lambda's copies inside co_await.
        co_await onWorkPool([&track, &recording, &folder] { (void)track.save(recording, folder); });
        if (!self)
            co_return;
    } else if (camera) {
        co_await camera->discard();
        if (!self)
            co_return;
    }
    camera.reset();

    audioKinds_.clear();
    logger_.reset();
    firstFrameHost_.reset();
    resetPauseState();
    if (!finished && writer_)
        co_await writer_->discard();
    if (!self)
        co_return;
    writer_.reset();
    sessionStarted_ = false;
    lastScreenPTS_.reset();
    systemSoundEnd_.reset();
    stoppedAt_.reset();
    pausedAtLastScreen_ = 0;
    setStartedAt(std::nullopt);
    excluded_.clear();
    setLastRecording(finished);
    outputURL_.reset();
    setFinishing(false);
    setPhase(failure ? Phase::failedWith(*failure) : Phase::of(Phase::idle));
    tellFinished(finished);
}

} // namespace tarnwick
