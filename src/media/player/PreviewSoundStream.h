#pragma once

#include "media/player/PreviewSound.h"

#include <QIODevice>

#include <memory>

namespace tarnwick {

// The samples of a PreviewSound from a frame on, as a device the sound
// output pulls from on the main thread: a reader on a pool of its own keeps
// at most kAheadSeconds of it read ahead, so the output never waits on the disk
// and the sound never sits in memory whole. When the reader falls behind
// the device hands over what it has (the output plays silence meanwhile);
// past the file's end it has nothing more. Destroying or closing the device
// lets the reader go without waiting for it. A file that cannot be read is
// logged and gives nothing. Made and read on one thread.
class PreviewSoundStream : public QIODevice {
    Q_OBJECT
public:
    static constexpr double kAheadSeconds = 1.5;
    // What the reader reads at a time.
    static constexpr double kChunkSeconds = 0.1;

    PreviewSoundStream(std::shared_ptr<const PreviewSound> sound, qint64 firstFrame, QObject* parent = nullptr);
    ~PreviewSoundStream() override;

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // Whether the reader has reached the end of the file (or given up).
    bool readerEnded() const;
    // The most bytes held read ahead.
    qint64 aheadBytes() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Shared;
    void stopReader();

    std::shared_ptr<const PreviewSound> sound_;
    qint64 firstFrame_;
    std::shared_ptr<Shared> shared_;
};

} // namespace tarnwick
