/*
 * Records mono sound on a thread of its own and hands on buffers timed by counting samples. start
 * settles the device, resets the timing state and builds the input on that thread; each chunk then
 * passes through deliver to the callback. stop undoes this in reverse and also runs before each
 * start and on destruction.
 */
#include "capture/recorder/MicCapture.h"

#include "capture/recorder/CaptureSourceError.h"
#include "platform/audio/AudioInput.h"
#include "platform/media/HostClock.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>

namespace tarnwick {

MicCapture::MicCapture() { thread_.setObjectName(QStringLiteral("recorder.mic")); }

MicCapture::~MicCapture() { stop(); }

std::optional<QString> MicCapture::chooseDevice(const std::optional<QString>& wanted,
                                                const QList<CaptureDevices::Device>& present,
                                                const std::optional<QString>& systemDefault)
{
    if (wanted && std::ranges::any_of(present, [&](const CaptureDevices::Device& each) { return each.id == *wanted; }))
        return wanted;
    return systemDefault;
}

void MicCapture::start(const std::optional<QString>& deviceID)
{
    stop();
    const QAudioDevice fallback = QMediaDevices::defaultAudioInput();
    const std::optional<QString> device =
        chooseDevice(deviceID, CaptureDevices::standard().microphones(),
                     fallback.isNull() ? std::nullopt : std::optional(QString::fromUtf8(fallback.id())));
    if (!device)
        throw CaptureSourceError::noDevice(CaptureSourceError::Kind::microphone);
    // Reset before the thread runs, so deliver finds fresh values without a lock.
    clock_ = {};
    firstHeard_.reset();
    delivered_ = 0;
    thread_.start();
    context_ = new QObject;
    context_->moveToThread(&thread_);
    // The blocking call below lets the lambda use these locals by reference and has problem set
    // before it is read.
    std::optional<QString> problem;
    // The input is made on the capture's thread, so that its device is read
    // there and the chunks are handed on there.
    QMetaObject::invokeMethod(
        context_,
        [&] {
            input_ = new AudioInput(kRate);
            input_->setDevice(device->toUtf8());
            problem = input_->start([this](QList<float> chunk) { deliver(chunk); });
        },
        Qt::BlockingQueuedConnection);
    if (problem) {
        stop();
        throw CaptureSourceError(*problem);
    }
}

void MicCapture::stop()
{
    if (!context_)
        return;
    // The input is deleted on its own thread while the event loop still runs. Calling stop from
    // the buffer callback would deadlock, as the thread would wait for itself.
    QMetaObject::invokeMethod(
        context_,
        [this] {
            delete input_;
            input_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete context_;
    context_ = nullptr;
}

void MicCapture::deliver(const QList<float>& chunk)
{
    const qint64 now = HostClock::nowNanos();
    const auto frames = qint64(chunk.size());
    // A first chunk of 480 samples read at 1.000 s began at 0.990 s; the next one is then timed at
    // 1.000 s, whenever it is read.
    if (!firstHeard_)
        firstHeard_ = now - frames * HostClock::kNanosPerSecond / kRate;
    const qint64 heard = *firstHeard_ + delivered_ * HostClock::kNanosPerSecond / kRate;
    // Counted before the checks below, so a dropped buffer still moves later ones on. Times come
    // from the running total, so rounding does not build up.
    delivered_ += frames;
    const std::optional<MediaSample> sample = MediaSample::sound(chunk.constData(), int(frames), kRate, 1, heard);
    if (!sample)
        return;
    if (const std::optional<MediaSample> placed = clock_.place(*sample, now); placed && onBuffer_)
        onBuffer_(*placed);
}

} // namespace tarnwick
