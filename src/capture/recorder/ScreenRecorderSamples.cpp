// What the recorder does with each sample, on the main thread: which are
// written, when the movie starts, and how paused time is cut out.
#include "capture/recorder/ScreenRecorder.h"

#include "capture/recorder/RecordingWriter.h"
#include "platform/media/HostClock.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace tarnwick {

int ScreenRecorder::samplesWaiting() const { return writer_ ? writer_->waiting() : 0; }

void ScreenRecorder::feedWriter(std::size_t input, const MediaSample& sample, double shift)
{
    // A sample the input cannot take now is dropped: no queue, no retry.
    if (!writer_->ready(input))
        return;
    if (std::optional<MediaSample> shifted = shiftTimestamps(sample, -shift))
        writer_->append(input, std::move(*shifted));
}

void ScreenRecorder::appendScreen(const MediaSample& sample)
{
    if (!capturing_ || isPaused_ || !writer_ || writer_->status() != MovieWriter::Status::writing || !sample.pts
        || (stoppedAt_ && *sample.pts > *stoppedAt_))
        return;
    if (!sessionStarted_) {
        // The first complete picture is the movie's start.
        writer_->startSession(*sample.pts);
        sessionStarted_ = true;
        firstFrameHost_ = HostClock::secondsFromNanos(*sample.pts);
    }
    noteScreenTime(*sample.pts);
    feedWriter(0, sample, pausedTotal_);
}

void ScreenRecorder::noteScreenTime(qint64 pts)
{
    if (!capturing_ || isPaused_ || (stoppedAt_ && pts > *stoppedAt_))
        return;
    if (lastScreenPTS_ && pts <= *lastScreenPTS_)
        return;
    lastScreenPTS_ = pts;
    pausedAtLastScreen_ = pausedTotal_;
}

void ScreenRecorder::appendAudio(const MediaSample& sample, const QString& kind)
{
    if (!capturing_ || !sessionStarted_ || !writer_ || writer_->status() != MovieWriter::Status::writing || !sample.pts
        || (stoppedAt_ && *sample.pts > *stoppedAt_))
        return;
    if (kind == QLatin1StringView("mic") && micMuted_)
        return;
    const qsizetype track = audioKinds_.indexOf(kind);
    if (track < 0)
        return;
    // Sound comes a few tenths of a second after it was heard: what was
    // heard in a pause is dropped, also when it comes after the resume,
    // and what was heard before one is kept, also when it comes during it.
    const double heard = HostClock::secondsFromNanos(*sample.pts);
    if (isPaused_ && (!pauseBegan_ || heard >= *pauseBegan_))
        return;
    double shift = 0;
    for (const auto& [begin, end] : pauseSpans_) {
        if (heard >= begin && heard < end)
            return;
        if (end <= heard)
            shift += end - begin;
    }
    if (kind == QLatin1StringView("system") && sample.frame)
        systemSoundEnd_ = *sample.pts + qint64(sample.frame->nb_samples) * HostClock::kNanosPerSecond
                                             / std::max(1, sample.frame->sample_rate);
    feedWriter(std::size_t(track) + 1, sample, shift);
}

QCoro::Task<> ScreenRecorder::streamStopped(QString reason)
{
    switch (phase_.kind) {
    case Phase::countdown:
    case Phase::failed: co_await fail(reason); co_return;
    case Phase::recording:
        setPhase(Phase::of(Phase::saving));
        co_await finish();
        co_return;
    case Phase::idle:
    case Phase::saving: co_return;
    }
}

} // namespace tarnwick
