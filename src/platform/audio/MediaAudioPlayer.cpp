#include "platform/audio/MediaAudioPlayer.h"

#include <QAudioOutput>
#include <QFile>
#include <QFutureWatcher>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThreadPool>
#include <QtConcurrent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// Whether `path` names a regular file this process can read. Opened
// without blocking, so a FIFO never waits for a writer.
bool readableRegularFile(const QByteArray& path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    char first = 0;
    const bool readable = regular && ::read(descriptor, &first, 1) >= 0;
    ::close(descriptor);
    return readable;
}

// The probes' own threads: a probe stuck on a hanging disk holds one of
// them, never a thread the rest of the program waits for.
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
    player_->stop();
}

void MediaAudioPlayer::open(const QUrl& file)
{
    if (!file.isLocalFile()) {
        QMetaObject::invokeMethod(this, [this] { answer(false); }, Qt::QueuedConnection);
        return;
    }
    // The watcher goes with the player, and a late probe with it.
    auto* probing = new QFutureWatcher<bool>(this);
    connect(probing, &QFutureWatcher<bool>::finished, this, [this, probing, file] {
        const bool readable = probing->result();
        probing->deleteLater();
        if (readable)
            load(file);
        else
            answer(false);
    });
    const QByteArray path = QFile::encodeName(file.toLocalFile());
    probing->setFuture(QtConcurrent::run(&probes(), [path] { return readableRegularFile(path); }));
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
