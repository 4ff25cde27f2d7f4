/*
 * Plays a sound file as a sequential read-only device that does no file reading in the caller's
 * thread. Opening starts a pool task that reads chunks into a shared buffer up to a limit; reads
 * take bytes from it and wake the task to refill. Closing, reopening or destroying the stream
 * tells the task to stop without waiting for it.
 */
#include "media/player/PreviewSoundStream.h"

#include "platform/threads/ExitDrainedPool.h"

#include <QFile>
#include <QLoggingCategory>
#include <QThreadPool>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace tarnwick {

namespace {

Q_LOGGING_CATEGORY(lcSoundStream, "tarnwick.studio.preview.sound")

// One reader a playing preview; a reader left waiting at exit is not
// waited for long.
QThreadPool& readers()
{
    static QThreadPool& pool = exitDrainedPool(4, std::chrono::seconds(1));
    return pool;
}

} // namespace

// Owned jointly by the stream and its reader task, so either may go first. The mutex guards every
// field below it.
struct PreviewSoundStream::Shared {
    std::mutex mutex;
    std::condition_variable wanted;
    QByteArray buffer;
    qsizetype head = 0;  // bytes of `buffer` already handed over
    bool stop = false;
    bool ended = false;

    // With 1000 bytes in the buffer and `head` at 400, 600 are still to be read. Call with the
    // mutex held.
    qsizetype held() const { return buffer.size() - head; }
};

PreviewSoundStream::PreviewSoundStream(std::shared_ptr<const PreviewSound> sound, qint64 firstFrame,
                                       QObject* parent)
    : QIODevice(parent), sound_(std::move(sound)), firstFrame_(std::max<qint64>(0, firstFrame))
{
}

PreviewSoundStream::~PreviewSoundStream()
{
    stopReader();
}

bool PreviewSoundStream::open(OpenMode mode)
{
    if (!(mode & ReadOnly) || (mode & WriteOnly) || isOpen())
        return false;
    stopReader();
    auto shared = std::make_shared<Shared>();
    shared_ = shared;
    const QString path = sound_->path();
    // Frames become bytes here: with two channels a frame is 8 bytes, so frame 48000 starts at
    // byte 384000.
    const qint64 offset = firstFrame_ * sound_->frameBytes();
    const qint64 ahead = aheadBytes();
    // The cast drops any part of a frame before the multiplication, so each chunk asked for is
    // whole frames.
    const qint64 step = qint64(kChunkSeconds * sound_->rate()) * sound_->frameBytes();
    // The reader holds the sound, so its folder stays while it reads.
    readers().start([shared, path, offset, ahead, step, sound = sound_] {
        (void)sound;
        QFile file(path);
        const bool opened = file.open(QIODevice::ReadOnly) && file.seek(offset);
        if (!opened)
            qCWarning(lcSoundStream) << "the preview's sound could not be read:" << file.errorString();
        QByteArray chunk;
        while (opened) {
            {
                std::unique_lock lock(shared->mutex);
                // Waits until a full chunk fits below the limit, which bounds the memory held
                // however long the sound is.
                shared->wanted.wait(lock, [&] { return shared->stop || shared->held() + step <= ahead; });
                if (shared->stop)
                    return;
            }
            chunk.resize(step);
            // Read without the lock, so a slow disk does not block `readData`.
            const qint64 got = file.read(chunk.data(), step);
            if (got <= 0)
                break;
            const std::lock_guard lock(shared->mutex);
            // Bytes handed over are dropped here, once a chunk, rather than by moving the buffer
            // on each read.
            if (shared->head > 0) {
                shared->buffer.remove(0, shared->head);
                shared->head = 0;
            }
            shared->buffer.append(chunk.constData(), got);
        }
        const std::lock_guard lock(shared->mutex);
        // Also reached when the file could not be opened, so the stream then ends instead of
        // staying silent forever.
        shared->ended = true;
    });
    return QIODevice::open(mode);
}

void PreviewSoundStream::close()
{
    stopReader();
    QIODevice::close();
}

qint64 PreviewSoundStream::bytesAvailable() const
{
    if (!shared_)
        return QIODevice::bytesAvailable();
    const std::lock_guard lock(shared_->mutex);
    return shared_->held() + QIODevice::bytesAvailable();
}

qint64 PreviewSoundStream::aheadBytes() const
{
    return qint64(kAheadSeconds * sound_->rate()) * sound_->frameBytes();
}

bool PreviewSoundStream::readerEnded() const
{
    if (!shared_)
        return true;
    const std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

qint64 PreviewSoundStream::readData(char* data, qint64 maxSize)
{
    if (!shared_)
        return -1;
    qint64 given = 0;
    {
        const std::lock_guard lock(shared_->mutex);
        given = std::min<qint64>(maxSize, shared_->held());
        // A read of nothing may come with no buffer at all.
        if (given > 0)
            std::memcpy(data, shared_->buffer.constData() + shared_->head, size_t(given));
        shared_->head += given;
        // An empty buffer gives 0 while the reader still runs, meaning nothing yet; -1 comes only
        // once it has ended and all is drained.
        if (given == 0 && shared_->ended)
            return -1;
    }
    shared_->wanted.notify_one();
    return given;
}

qint64 PreviewSoundStream::writeData(const char*, qint64)
{
    return -1;
}

void PreviewSoundStream::stopReader()
{
    if (!shared_)
        return;
    {
        const std::lock_guard lock(shared_->mutex);
        // Set under the mutex: otherwise the reader could check the flag, miss the notification
        // and sleep on.
        shared_->stop = true;
    }
    shared_->wanted.notify_all();
    // A reader in the middle of a read may still append, but only to this abandoned buffer; it
    // sees `stop` at its next wait.
    shared_.reset();
}

} // namespace tarnwick
