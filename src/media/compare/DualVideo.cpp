/*
 * Keeps two players in step by placing both through seek() and letting them run freely in between.
 * Pausing, stepping and changing the offset all end in seek(), which sets `time_` and places B
 * from it, while the timer reads A's position back into `time_`.
 */
#include "media/compare/DualVideo.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

DualVideo::DualVideo(std::unique_ptr<PlayerPort> a, std::unique_ptr<PlayerPort> b, QObject* parent)
    : QObject(parent), a_(std::move(a)), b_(std::move(b))
{
    b_->setMuted(true);
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start();
}

void DualVideo::setLoaded(double duration, std::optional<double> fps)
{
    duration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
    if (fps && std::isfinite(*fps) && *fps > 0)
        fps_ = *fps;
    Q_EMIT changed();
}

void DualVideo::seek(double seconds)
{
    // With an offset of −2, a seek to 1 puts A at 1 and B at 0.
    const double target = std::min(std::max(std::isfinite(seconds) ? seconds : 0.0, 0.0), std::max(duration_, 0.0));
    time_ = target;
    a_->seek(target);
    b_->seek(std::max(target + offset_, 0.0));
    Q_EMIT changed();
}

void DualVideo::play()
{
    // Within 0.05 s of the end a start begins again from 0.
    if (time_ >= duration_ - 0.05)
        seek(0);
    // Both start back to back from where the last seek left them; B is
    // placed again first, so the pair begins in step.
    const double position = std::isfinite(a_->position()) ? a_->position() : time_;
    b_->seek(std::max(position + offset_, 0.0));
    a_->play();
    b_->play();
    playing_ = true;
    Q_EMIT changed();
}

void DualVideo::pause()
{
    a_->pause();
    b_->pause();
    playing_ = false;
    // Read after A has paused, so that the seek places B by where A really halted.
    const double position = a_->position();
    seek(std::isfinite(position) ? position : time_);
}

void DualVideo::step(int frames)
{
    // Pausing first brings `time_` up to A's position; at 25 fps one frame then moves it by 0.04
    // s.
    if (playing_)
        pause();
    seek(time_ + double(frames) / fps_);
}

void DualVideo::nudgeOffset(int frames)
{
    setOffset(offset_ + double(frames) / fps_);
}

void DualVideo::setOffset(double offset)
{
    if (offset == offset_)
        return;
    offset_ = offset;
    seek(time_);
}

void DualVideo::stop()
{
    a_->pause();
    b_->pause();
    timer_.stop();
}

void DualVideo::tick()
{
    const double position = a_->position();
    time_ = std::isfinite(position) ? position : 0;
    if (playing_ && !a_->isRunning())
        playing_ = false;
    Q_EMIT changed();
}

} // namespace tarnwick
