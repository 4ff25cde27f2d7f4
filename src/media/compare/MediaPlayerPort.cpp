/*
 * Plays one file through QMediaPlayer, after a helper process has judged it on a pool thread.
 * open() starts the probe, probed() hands a playable file to the player and emits `loaded`, and
 * the LoadedMedia status then applies what was asked meanwhile. Until `ready_` is set, seeks and
 * starts only change `wanted_` and `wantsRunning_`, and position() and isRunning() answer from
 * these.
 */
#include "media/compare/MediaPlayerPort.h"

#include "platform/audio/MediaAudioPlayer.h"
#include "platform/files/NativePath.h"
#include "platform/thumbnails/DecodingHelper.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThreadPool>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent>

#include <cmath>

namespace tarnwick {
namespace {

struct Probe {
    bool playable = false;
    double duration = 0;
    std::optional<double> fps;
};

// No output, or output that is not a JSON object with content, yields a Probe that is not
// playable.
Probe probe(const QString& path, const std::function<bool()>& abandoned)
{
    const std::optional<QByteArray> output = DecodingHelper::run(
        {QStringLiteral("facts"), QStringLiteral("video"), QStringLiteral("--"), path}, abandoned);
    const QJsonObject facts = output ? QJsonDocument::fromJson(*output).object() : QJsonObject();
    if (facts.isEmpty())
        return {};
    Probe found{true, 0, std::nullopt};
    if (const double seconds = facts.value(QStringLiteral("duration")).toDouble(); std::isfinite(seconds) && seconds > 0)
        found.duration = seconds;
    if (const double rate = facts.value(QStringLiteral("fps")).toDouble(); std::isfinite(rate) && rate > 0)
        found.fps = rate;
    return found;
}

// A probe waits on its helper, at most the helper's time limit on a disk
// that hangs; these threads are the only ones it holds.
QThreadPool& probes()
{
    // Never deleted: the destructor of a QThreadPool waits for its running threads, so a hanging
    // probe would hold up the program's exit.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(4);
        return made;
    }();
    return *pool;
}

qint64 milliseconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds * 1000)) : 0;
}

} // namespace

MediaPlayerPort::MediaPlayerPort(QObject* parent) : QObject(parent)
{
    // Before the first sink, which already picks the backend.
    useFfmpegMediaBackend();
    player_ = new QMediaPlayer(this);
    sink_ = new QVideoSink(this);
    player_->setVideoOutput(sink_);
    // Without an output device Qt's sink would fail on every buffer.
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
    }
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        frame_ = frame.toImage();
        Q_EMIT frameChanged();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            wantsRunning_ = false;
        // The player can report LoadedMedia again later; `ready_` makes sure the kept seek and
        // start are applied once.
        if (status != QMediaPlayer::LoadedMedia || ready_)
            return;
        ready_ = true;
        player_->setPosition(wanted_);
        // A paused player shows the frame at its position; a stopped one none.
        if (wantsRunning_)
            player_->play();
        else
            player_->pause();
    });
}

// Raising `gone_` lets a probe still under way see that it is abandoned. The flag is shared, so
// the pool thread can read it after this object is destroyed.
MediaPlayerPort::~MediaPlayerPort()
{
    *gone_ = true;
    player_->stop();
}

void MediaPlayerPort::open(const QUrl& file)
{
    // Queued so that `loaded` arrives after open() has returned, as it does with a probe.
    if (!file.isLocalFile()) {
        QMetaObject::invokeMethod(
            this, [this, file] { probed(file, 0, std::nullopt, false); }, Qt::QueuedConnection);
        return;
    }
    auto* probing = new QFutureWatcher<Probe>(this);
    connect(probing, &QFutureWatcher<Probe>::finished, this, [this, probing, file] {
        const Probe found = probing->result();
        probing->deleteLater();
        probed(file, found.duration, found.fps, found.playable);
    });
    // The task holds copies of the path and the flag and not `this`, since it runs on another
    // thread and may outlast the object.
    probing->setFuture(QtConcurrent::run(&probes(), [path = localPath(file), gone = gone_] {
        return probe(path, [gone] { return gone->load(); });
    }));
}

void MediaPlayerPort::probed(const QUrl& file, double duration, std::optional<double> fps, bool playable)
{
    if (playable)
        player_->setSource(file);
    else
        wantsRunning_ = false;
    // A refused file never gets to the player, so `ready_` stays false for it; this flag keeps a
    // later play() from claiming to run.
    refused_ = !playable;
    Q_EMIT loaded(duration, fps);
}

void MediaPlayerPort::seek(double seconds)
{
    wanted_ = milliseconds(seconds);
    // While standing, position() answers with the time asked and not the player's clock, which the
    // start and pause below may move on.
    standing_ = !wantsRunning_;
    if (!ready_)
        return;
    player_->setPosition(wanted_);
    // A paused player of this backend moves without drawing the frame it
    // lands on; a start and a pause at once draws it.
    if (player_->playbackState() == QMediaPlayer::PausedState) {
        player_->play();
        player_->pause();
    }
}

void MediaPlayerPort::play()
{
    wantsRunning_ = !refused_;
    standing_ = false;
    if (ready_)
        player_->play();
}

void MediaPlayerPort::pause()
{
    wantsRunning_ = false;
    if (ready_)
        player_->pause();
}

double MediaPlayerPort::position() const
{
    // A pause alone does not set `standing_`, so the player's clock is still read and tells where
    // it halted.
    return double(ready_ && !standing_ ? player_->position() : wanted_) / 1000.0;
}

bool MediaPlayerPort::isRunning() const
{
    // Before the file is loaded the wish to run counts as running; otherwise DualVideo::tick()
    // would take a player that is still loading for one that has stopped.
    return ready_ ? player_->playbackState() == QMediaPlayer::PlayingState : wantsRunning_;
}

void MediaPlayerPort::setMuted(bool muted)
{
    // Without an output device there is no `output_`, and nothing to mute.
    if (output_)
        output_->setMuted(muted);
}

} // namespace tarnwick
