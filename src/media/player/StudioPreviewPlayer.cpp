#include "media/player/StudioPreviewPlayer.h"

#include "media/player/PreviewSoundStream.h"

#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPreview, "tarnwick.studio.preview")

double secondsOf(Clock::Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

} // namespace

StudioPreviewPlayer::StudioPreviewPlayer(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), timer_(new QTimer(this))
{
    timer_->setInterval(kTick);
    connect(timer_, &QTimer::timeout, this, &StudioPreviewPlayer::tick);
}

StudioPreviewPlayer::~StudioPreviewPlayer()
{
    stopSound();
}

void StudioPreviewPlayer::replaceCurrentItem(std::shared_ptr<PreviewItem> item)
{
    if (item == item_)
        return;
    if (item_)
        disconnect(item_.get(), nullptr, this, nullptr);
    stopSound();
    item_ = std::move(item);
    ++generation_;
    if (item_)
        connect(item_.get(), &PreviewItem::soundChanged, this, [this] {
            restartSound();
            Q_EMIT soundNoteChanged();
        });
    anchor(0);
    Q_EMIT currentItemChanged();
    want(0);
    restartSound();
    Q_EMIT soundNoteChanged();
}

void StudioPreviewPlayer::setRate(double rate)
{
    rate = std::isfinite(rate) ? std::max(0.0, rate) : 0.0;
    if (rate == rate_)
        return;
    const double now = currentTime();
    const bool wasPlaying = rate_ > 0;
    rate_ = rate;
    anchor(now);
    if (rate_ > 0)
        timer_->start();
    else
        timer_->stop();
    restartSound();
    Q_EMIT rateChanged();
    Q_EMIT soundNoteChanged();
    if (wasPlaying && rate_ == 0) {
        // The frame where it stopped, which no tick may have asked for.
        want(now);
        Q_EMIT timeChanged(now);
    }
}

void StudioPreviewPlayer::play()
{
    if (item_ && currentTime() >= item_->duration())
        seek(0);
    setRate(1);
}

void StudioPreviewPlayer::seek(double seconds)
{
    const double end = item_ ? item_->duration() : 0.0;
    const double time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, end) : 0.0;
    anchor(time);
    want(time);
    if (rate_ > 0)
        restartSound();
}

double StudioPreviewPlayer::currentTime() const
{
    if (rate_ <= 0)
        return anchorTime_;
    const double end = item_ ? item_->duration() : 0.0;
    return std::min(end, anchorTime_ + secondsOf(clock_->now() - anchorNow_) * rate_);
}

std::optional<QString> StudioPreviewPlayer::soundNote() const
{
    if (!item_)
        return std::nullopt;
    switch (item_->soundState()) {
    case PreviewItem::Sound::none:
        return std::nullopt;
    case PreviewItem::Sound::preparing:
        return localized(u"The preview is silent until its sound is ready."_s);
    case PreviewItem::Sound::failed:
        return localized(u"The preview is silent: its sound could not be made."_s);
    case PreviewItem::Sound::ready:
        break;
    }
    if (noOutput_)
        return localized(u"The preview is silent: there is no sound output."_s);
    if (rate_ > 0 && rate_ != 1)
        return localized(u"The preview is silent at this speed."_s);
    return std::nullopt;
}

void StudioPreviewPlayer::tick()
{
    const double now = currentTime();
    const bool ended = item_ && now >= item_->duration();
    want(now);
    if (ended) {
        // Standing at the end, as a player does when its item has played.
        setRate(0);
        return;
    }
    Q_EMIT timeChanged(now);
}

void StudioPreviewPlayer::anchor(double seconds)
{
    anchorTime_ = seconds;
    anchorNow_ = clock_->now();
}

void StudioPreviewPlayer::want(double seconds)
{
    wanted_ = seconds;
    if (!asking_)
        ask();
}

void StudioPreviewPlayer::ask()
{
    if (!item_ || !item_->frames() || !wanted_)
        return;
    const double seconds = *wanted_;
    wanted_.reset();
    asking_ = true;
    std::shared_ptr<PreviewFrames> frames = item_->frames();
    const PreviewFrames* asked = frames.get();
    answerOnMainThread(
        workPool(), [frames = std::move(frames), seconds]() mutable {
            QImage frame = frames->frame(seconds);
            // The source goes here, off the main thread, when it was the
            // last look holding it: closing its decoders may wait.
            frames.reset();
            return frame;
        },
        [player = QPointer(this), generation = generation_, asked, seconds](QImage frame) {
            if (player)
                player->answered(generation, asked, seconds, std::move(frame));
        });
}

void StudioPreviewPlayer::answered(quint64 generation, const PreviewFrames* frames, double seconds, QImage frame)
{
    asking_ = false;
    // Only the look the current item has now may show; the pointer is
    // compared, never followed.
    if (generation == generation_ && item_ && item_->frames().get() == frames) {
        frame_ = std::move(frame);
        frameTime_ = seconds;
        Q_EMIT frameChanged();
    } else if (!wanted_) {
        wanted_ = currentTime();
    }
    ask();
}

void StudioPreviewPlayer::restartSound()
{
    stopSound();
    const bool wasMissing = noOutput_;
    noOutput_ = false;
    if (rate_ != 1 || !item_ || item_->soundState() != PreviewItem::Sound::ready || !item_->sound()) {
        if (wasMissing)
            Q_EMIT soundNoteChanged();
        return;
    }
    const std::shared_ptr<const PreviewSound> sound = item_->sound();
    auto stream = std::make_unique<PreviewSoundStream>(
        sound, qint64(std::llround(currentTime() * sound->rate())));
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(sound->rate());
    format.setChannelCount(sound->channels());
    format.setSampleFormat(QAudioFormat::Float);
    if (output.isNull() || !output.isFormatSupported(format)) {
        noOutput_ = true;
        Q_EMIT soundNoteChanged();
        return;
    }
    sink_ = new QAudioSink(output, format, this);
    stream->open(QIODevice::ReadOnly);
    sink_->start(stream.get());
    if (sink_->error() != QAudio::NoError) {
        qCWarning(lcPreview) << "the sound output refused the preview:" << sink_->error();
        stopSound();
        noOutput_ = true;
        Q_EMIT soundNoteChanged();
        return;
    }
    soundStream_ = std::move(stream);
    if (wasMissing)
        Q_EMIT soundNoteChanged();
}

void StudioPreviewPlayer::stopSound()
{
    if (sink_) {
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }
    soundStream_.reset();
}

} // namespace tarnwick
