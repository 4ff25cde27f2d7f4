#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;
struct SwrContext;

namespace tarnwick {

// The default microphone as mono samples: 32-bit floats at the target rate
// (16,000 Hz for speech unless the maker asks for another), one channel,
// handed on in chunks, one per block of kBlockFrames frames of the device's
// own format.
//
// Contract:
// - `start` opens the chosen or the desktop's default input through Qt
//   Multimedia and answers none when it records, else the sentence to show:
//   "No microphone found." without an input device or a format to read it
//   in, "The microphone didn't start: …" when the device refuses. The
//   desktop asks no permission per application here, so none is asked.
// - `deliver` is the sample path: frames of `channels` interleaved floats
//   at `rate` are resampled (libswresample) and handed to the chunk handler
//   as one chunk. The device's data goes through it; so can a test's.
// - `stop` closes the device; no chunk comes after it. The device's data is
//   read and handed on in the thread the input lives in (the main thread
//   unless it is made in another one with an event loop).
class AudioInput : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kBlockFrames = 2048;
    using Chunk = std::function<void(QList<float>)>;

    explicit AudioInput(QObject* parent = nullptr) : AudioInput(kSampleRate, parent) {}
    // Chunks at `rate` frames a second.
    explicit AudioInput(int rate, QObject* parent = nullptr);
    ~AudioInput() override;

    int rate() const { return rate_; }
    // The input `start` opens: the one with this id while it is present
    // (an unplugged one is not), else the desktop's default.
    void setDevice(std::optional<QByteArray> id) { device_ = std::move(id); }

    std::optional<QString> start(Chunk onChunk);
    void stop();
    bool isRunning() const { return running_; }

    void deliver(const float* frames, qsizetype count, int rate, int channels);
    // Where chunks go while no device runs (a test feeding the sample path).
    void setChunkHandler(Chunk onChunk) { onChunk_ = std::move(onChunk); }

protected:
    // Opens the device; none when it records. Tests replace it.
    virtual std::optional<QString> startDevice();
    virtual void stopDevice();

private:
    void readDevice();

    const int rate_;
    std::optional<QByteArray> device_;
    Chunk onChunk_;
    bool running_ = false;
    QAudioSource* source_ = nullptr;
    QIODevice* stream_ = nullptr;
    QByteArray pending_;
    SwrContext* resampler_ = nullptr;
    int resamplerRate_ = 0;
    int resamplerChannels_ = 0;
};

} // namespace tarnwick
