#include "platform/audio/MediaAudioPlayer.h"

#include "platform/files/NativePath.h"
#include "platform/thumbnails/DecodingHelper.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThreadPool>
#include <QtConcurrent>

namespace tarnwick {
namespace {

// Whether the file at `path` holds sound a decoder is at hand for, asked of
// the decoding helper: it reads a bounded part of the file under its own
// memory and time limits, where Qt's backend would read a damaged file whole
// on the main thread (zeros named .mp3 look like MPEG audio in search of its
// first frame). The helper opens regular files only, so a FIFO, a device or
// a folder never reaches Qt either.
bool soundsPlayable(const QString& path, const std::function<bool()>& abandoned)
{
    const std::optional<QByteArray> output = DecodingHelper::run(
        {QStringLiteral("facts"), QStringLiteral("audio"), QStringLiteral("--"), path}, abandoned);
    return output && QJsonDocument::fromJson(*output).isObject();
}

// The probes' own threads: a probe waiting on its helper (at most its time
// limit, on a hanging disk) holds one of them, never a thread the rest of
// the program waits for.
QThreadPool& probes()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(4);
        return made;
    }();
    return *pool;
}

} // namespace

MediaAudioPlayer::MediaAudioPlayer(QObject* parent)
    : AudioPlayer(parent), player_(new QMediaPlayer(this)), output_(new QAudioOutput(this))
{
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // FFmpeg takes a short text named like audio for a stream of no
        // channels and no length without complaint.
        if (status == QMediaPlayer::LoadedMedia)
            answer(player_->hasAudio() && player_->duration() > 0);
        else if (status == QMediaPlayer::InvalidMedia)
            answer(false);
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this] { answer(false); });
}

MediaAudioPlayer::~MediaAudioPlayer()
{
    *gone_ = true;
    player_->stop();
}

void MediaAudioPlayer::open(const QUrl& file)
{
    if (!file.isLocalFile()) {
        QMetaObject::invokeMethod(this, [this] { answer(false); }, Qt::QueuedConnection);
        return;
    }
    // The watcher goes with the player, and a late probe with it; a probe
    // still running then ends its helper.
    auto* probing = new QFutureWatcher<bool>(this);
    connect(probing, &QFutureWatcher<bool>::finished, this, [this, probing, file] {
        const bool playable = probing->result();
        probing->deleteLater();
        if (playable)
            load(file);
        else
            answer(false);
    });
    probing->setFuture(QtConcurrent::run(&probes(), [path = localPath(file), gone = gone_] {
        return soundsPlayable(path, [gone] { return gone->load(); });
    }));
}

void MediaAudioPlayer::load(const QUrl& file)
{
    player_->setSource(file);
}

void MediaAudioPlayer::answer(bool playable)
{
    if (answered_)
        return;
    answered_ = true;
    Q_EMIT opened(playable);
}

void MediaAudioPlayer::play()
{
    // Qt's FFmpeg backend writes to a sink that never opened when there is
    // no output device, and crashes; without one, nothing plays.
    if (output_->device().isNull())
        output_->setDevice(QMediaDevices::defaultAudioOutput());
    if (output_->device().isNull())
        return;
    player_->play();
}

void MediaAudioPlayer::pause()
{
    player_->pause();
}

void MediaAudioPlayer::stop()
{
    player_->stop();
}

bool MediaAudioPlayer::isPlaying() const
{
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

double MediaAudioPlayer::currentTime() const
{
    return double(player_->position()) / 1000.0;
}

void MediaAudioPlayer::setCurrentTime(double seconds)
{
    player_->setPosition(qint64(seconds * 1000.0));
}

double MediaAudioPlayer::duration() const
{
    return double(player_->duration()) / 1000.0;
}

void useFfmpegMediaBackend()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

} // namespace tarnwick
