/*
 * Turns a camera's pictures into a movie whose writer is made only when the first usable picture
 * arrives. Pictures enter through the callback given to the frame source, pass a one-at-a-time
 * gate and are written by take on the serial queue. The lock covers the writer, the clock and the
 * stop and pause state, which that queue shares with the controlling thread. stop takes the writer
 * away under the lock and finishes it on the work pool; discard builds on stop.
 */
#include "capture/recorder/CameraCapture.h"

#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/media/HostClock.h"
#include "platform/media/MovieWriter.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace tarnwick {

namespace {

constexpr qint64 kCameraBitRate = 4'000'000;
// A key frame every two seconds of a camera's usual 30 pictures a second.
constexpr int kCameraKeyFrameInterval = 60;

} // namespace

CameraCapture::CameraCapture(QUrl url, std::unique_ptr<CameraFrames> frames)
    : url_(std::move(url)), frames_(std::move(frames))
{
}

CameraCapture::~CameraCapture()
{
    frames_->stop();
    std::lock_guard guard(lock_);
    // Pictures still queued when queue_ is destroyed then return from take before they are
    // converted.
    stopped_ = true;
}

void CameraCapture::start(const std::optional<QString>& deviceID)
{
    // A movie left at this path by an earlier recording is not this one's
    // (unlink takes no folder and never follows a link).
    (void)::unlink(QFile::encodeName(localPath(url_)).constData());
    const QString folder = QFileInfo(localPath(url_)).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(localized(QStringLiteral("The camera's folder couldn't be made: %1")).arg(folder));
    frames_->start(deviceID, [this](const std::function<std::optional<MediaSample>()>& make) {
        // A picture that comes while one is handled is dropped.
        if (busy_.exchange(true))
            return;
        queue_.post([this, make] {
            take(make);
            busy_ = false;
            // Counted after busy_ is cleared, so whoever sees the count grow finds the gate
            // already open.
            ++seen_;
        });
    });
}

void CameraCapture::take(const std::function<std::optional<MediaSample>()>& make)
{
    // Held through conversion and writing, so stop and the pause setters wait for the picture in
    // hand and take effect between two pictures.
    std::lock_guard guard(lock_);
    if (stopped_ || paused_)
        return;
    const std::optional<MediaSample> sample = make();
    if (!sample || !sample->frame)
        return;
    // The pause shift is subtracted: with no shift from the clock itself, a picture at 20 s and a
    // pauseShift_ of 5 is placed at 15 s, so paused time leaves no gap.
    const std::optional<MediaSample> placed = clock_.place(*sample, HostClock::nowNanos(), -pauseShift_);
    if (!placed)
        return;
    if (!writer_) {
        auto writer = std::make_unique<MovieWriter>(QFile::encodeName(localPath(url_)),
                                                    MovieWriter::Container::quickTime);
        // Halving and doubling in integers drops an odd last column or row: 1281 × 721 becomes
        // 1280 × 720.
        const MovieWriter::VideoSettings settings{MovieWriter::Codec::h264,
                                                  sample->frame->width / 2 * 2,
                                                  sample->frame->height / 2 * 2,
                                                  kCameraBitRate,
                                                  kCameraKeyFrameInterval,
                                                  std::nullopt,
                                                  false};
        bool writing = writer->addVideoInput(settings);
        try {
            if (writing)
                writer->startWriting();
        } catch (const Error&) {
            writing = false;
        }
        // A refused input and a failed start end alike: the local writer is dropped, writer_ stays
        // empty and stopped_ keeps later pictures from trying again.
        if (!writing) {
            stopped_ = true;
            return;
        }
        writer_ = std::move(writer);
    }
    if (!started_) {
        writer_->startSession(*placed->pts);
        started_ = true;
        firstHost_ = HostClock::secondsFromNanos(*placed->pts);
    }
    try {
        writer_->append(0, *placed);
    } catch (const Error&) {
        // A writer that fails takes nothing more; stop finds it failed.
        stopped_ = true;
    }
}

QCoro::Task<bool> CameraCapture::stop()
{
    frames_->stop();
    std::unique_ptr<MovieWriter> writer;
    {
        std::lock_guard guard(lock_);
        stopped_ = true;
        // Once moved out, no queued picture can reach the writer, so it can be finished without
        // holding the lock.
        writer = std::move(writer_);
    }
    // Without a writer, either no picture was written or an earlier stop took it; finished_ then
    // repeats that stop's answer.
    if (!writer)
        co_return bool(finished_);
    // A writer that failed, or fails to finish, removes its own file as it
    // is dropped; nothing else at the path is touched.
    const bool complete = co_await onWorkPool([&writer] {
        try {
            if (writer->status() != MovieWriter::Status::writing)
                return false;
            writer->finish();
            return true;
        } catch (const Error&) {
            return false;
        }
    });
    if (complete)
        finished_ = std::move(writer);
    else
        co_await onWorkPool([&writer] { writer.reset(); });
    co_return complete;
}

QCoro::Task<> CameraCapture::discard()
{
    // An incomplete movie is already gone after this; only a completed one is left in finished_.
    // Moving it out makes a second discard do nothing.
    co_await stop();
    if (std::unique_ptr<MovieWriter> finished = std::move(finished_))
        co_await onWorkPool([&finished] { finished->removeFile(); });
}

void CameraCapture::setPaused(bool paused)
{
    std::lock_guard guard(lock_);
    paused_ = paused;
}

void CameraCapture::setPauseShift(double seconds)
{
    std::lock_guard guard(lock_);
    pauseShift_ = seconds;
}

std::optional<double> CameraCapture::firstHost() const
{
    std::lock_guard guard(lock_);
    return firstHost_;
}

qint64 CameraCapture::picturesSeen() const { return seen_; }

} // namespace tarnwick
