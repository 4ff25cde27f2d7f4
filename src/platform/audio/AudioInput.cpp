/*
 * Records from an input device through Qt Multimedia and turns its sound into mono floats at the
 * target rate. start() opens the device and connects its stream to readDevice(), which gathers raw
 * bytes in pending_, cuts them into whole blocks, converts the samples to floats and passes them
 * to deliver(). deliver() resamples and mixes down, then calls onChunk_. The resampler is kept
 * between blocks because it carries filter history from one to the next.
 */
#include "platform/audio/AudioInput.h"

#include "platform/text/Localization.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace tarnwick {
namespace {

QString noMicrophone() { return localized(QStringLiteral("No microphone found.")); }

// One frame of the device's sample format as a float in −1…1.
float sampleAt(const char* data, QAudioFormat::SampleFormat format)
{
    // Integers are scaled by their negative extreme: for 8 bits, 0 gives −1, 128 gives 0 and 255
    // gives about 0.992. The wider formats go through memcpy because a position in a byte buffer
    // need not be aligned for them.
    switch (format) {
    case QAudioFormat::UInt8: return (static_cast<unsigned char>(*data) - 128) / 128.0f;
    case QAudioFormat::Int16: {
        qint16 value;
        std::memcpy(&value, data, sizeof value);
        return value / 32768.0f;
    }
    case QAudioFormat::Int32: {
        qint32 value;
        std::memcpy(&value, data, sizeof value);
        return static_cast<float>(value / 2147483648.0);
    }
    case QAudioFormat::Float: {
        float value;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    case QAudioFormat::Unknown:
    case QAudioFormat::NSampleFormats: break;
    }
    return 0;
}

} // namespace

AudioInput::AudioInput(int rate, QObject* parent) : QObject(parent), rate_(rate) {}

AudioInput::~AudioInput()
{
    stop();
    swr_free(&resampler_);
}

std::optional<QString> AudioInput::start(Chunk onChunk)
{
    stop();
    // Set before the device opens, so the first block finds its handler. A refusal leaves running_
    // false, and stop() then has nothing to close.
    onChunk_ = std::move(onChunk);
    if (std::optional<QString> problem = startDevice())
        return problem;
    running_ = true;
    return std::nullopt;
}

void AudioInput::stop()
{
    if (!running_)
        return;
    // Cleared first, so a readDevice() loop whose handler called stop() ends after that chunk.
    running_ = false;
    stopDevice();
}

std::optional<QString> AudioInput::startDevice()
{
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device_)
        for (const QAudioDevice& present : QMediaDevices::audioInputs())
            if (present.id() == *device_)
                device = present;
    if (device.isNull())
        return noMicrophone();
    QAudioFormat format = device.preferredFormat();
    if (format.sampleRate() <= 0 || format.channelCount() <= 0)
        return noMicrophone();
    // Floats are preferred at the device's own rate and channel count; without them sampleAt()
    // converts the preferred format.
    QAudioFormat asFloat = format;
    asFloat.setSampleFormat(QAudioFormat::Float);
    if (device.isFormatSupported(asFloat))
        format = asFloat;
    source_ = new QAudioSource(device, format, this);
    // Room for four blocks: stereo floats take 8 bytes a frame, so 2048 × 8 × 4 = 65,536 bytes.
    source_->setBufferSize(kBlockFrames * format.bytesPerFrame() * 4);
    stream_ = source_->start();
    if (!stream_ || source_->error() != QAudio::NoError) {
        const QString reason = source_->error() == QAudio::OpenError ? localized(QStringLiteral("the device could not be opened"))
                                                                    : localized(QStringLiteral("the device reported an error"));
        delete source_;
        source_ = nullptr;
        stream_ = nullptr;
        return localized(QStringLiteral("The microphone didn't start: %1")).arg(reason);
    }
    pending_.clear();
    connect(stream_, &QIODevice::readyRead, this, &AudioInput::readDevice);
    return std::nullopt;
}

void AudioInput::stopDevice()
{
    if (!source_)
        return;
    source_->stop();
    // Deferred, because a chunk handler may call stop() while the stream's readyRead is still
    // being handled.
    source_->deleteLater();
    source_ = nullptr;
    stream_ = nullptr;
    pending_.clear();
}

void AudioInput::readDevice()
{
    if (!stream_ || !source_)
        return;
    pending_.append(stream_->readAll());
    const QAudioFormat format = source_->format();
    const int frameBytes = format.bytesPerFrame();
    const int sampleBytes = format.bytesPerSample();
    const int channels = format.channelCount();
    const qsizetype blockBytes = qsizetype(kBlockFrames) * frameBytes;
    std::vector<float> block(size_t(kBlockFrames) * channels);
    while (running_ && pending_.size() >= blockBytes) {
        const char* data = pending_.constData();
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = sampleAt(data + i * sampleBytes, format.sampleFormat());
        // Taken out before the handler runs, since a stop() in there empties pending_. A remainder
        // shorter than a block waits for more data.
        pending_.remove(0, blockBytes);
        deliver(block.data(), kBlockFrames, format.sampleRate(), channels);
    }
}

void AudioInput::deliver(const float* frames, qsizetype count, int rate, int channels)
{
    if (count <= 0 || rate <= 0 || channels <= 0 || !onChunk_)
        return;
    // Rebuilt only when the incoming rate or channel count changes. After a failure resampler_ is
    // null, so the next block tries again.
    if (!resampler_ || rate != resamplerRate_ || channels != resamplerChannels_) {
        swr_free(&resampler_);
        AVChannelLayout in;
        av_channel_layout_default(&in, channels);
        AVChannelLayout out = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_FLT, rate_, &in, AV_SAMPLE_FMT_FLT, rate, 0,
                                nullptr)
                < 0
            || swr_init(resampler_) < 0) {
            swr_free(&resampler_);
            return; // a block that cannot be converted is skipped
        }
        resamplerRate_ = rate;
        resamplerChannels_ = channels;
    }
    // The rounded-down ratio plus slack for samples the resampler held back: 2048 frames from
    // 48,000 to 16,000 Hz give 682 + 32 = 714.
    const int capacity = int(count * rate_ / rate) + 32;
    QList<float> chunk(capacity);
    uint8_t* out[] = {reinterpret_cast<uint8_t*>(chunk.data())};
    const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(frames)};
    const int made = swr_convert(resampler_, out, capacity, in, int(count));
    if (made <= 0)
        return;
    chunk.resize(made);
    onChunk_(std::move(chunk));
}

} // namespace tarnwick
