/*
 * Opens a camera through Qt Multimedia and hands on each picture as a function that converts it
 * when called. start picks the device and format, then wires camera and sink together through a
 * capture session. The signal handler does little more than note the arrival time, leaving the
 * conversion to the receiver. stop takes everything down again, and it also serves restarts,
 * failed starts and destruction.
 */
#include "capture/recorder/CameraFrames.h"

#include "capture/recorder/CaptureSourceError.h"
#include "platform/media/HostClock.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace tarnwick {

namespace {

// Format_ARGB32 is a 32-bit number, so its lowest byte comes first in memory here: 0xFF102030 is
// stored as 30 20 10 FF, which is blue, green, red, alpha.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 pictures are taken as BGRA bytes");

// The format closest to 1280 × 720: that size when offered (the highest
// frame rate of it), else the largest picture.
QCameraFormat chosenFormat(const QCameraDevice& device)
{
    QCameraFormat best;
    auto pixels = [](const QCameraFormat& format) {
        return qint64(format.resolution().width()) * format.resolution().height();
    };
    for (const QCameraFormat& format : device.videoFormats()) {
        const bool hd = format.resolution() == QSize(1280, 720);
        const bool bestHd = best.resolution() == QSize(1280, 720);
        // Offered 640 × 480, 1280 × 720 at 30, 1920 × 1080 and 1280 × 720 at 60, it takes the
        // first, second and fourth in turn: a larger picture never displaces a 720p one. On a tie
        // the earlier format stays, and a device that lists no formats gives a null one.
        if (best.isNull() || (hd && !bestHd) || (hd && bestHd && format.maxFrameRate() > best.maxFrameRate())
            || (!hd && !bestHd && pixels(format) > pixels(best)))
            best = format;
    }
    return best;
}

class QtCameraFrames final : public CameraFrames {
public:
    void start(const std::optional<QString>& deviceID, Deliver deliver) override
    {
        // Starting again first drops the earlier camera, sink and session.
        stop();
        // The default stands unless an id matches, so a chosen camera that is unplugged falls back
        // to it.
        QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (deviceID)
            for (const QCameraDevice& present : QMediaDevices::videoInputs())
                if (QString::fromUtf8(present.id()) == *deviceID)
                    device = present;
        if (device.isNull())
            throw CaptureSourceError::noDevice(CaptureSourceError::Kind::camera);
        camera_ = std::make_unique<QCamera>(device);
        if (const QCameraFormat format = chosenFormat(device); !format.isNull())
            camera_->setCameraFormat(format);
        sink_ = std::make_unique<QVideoSink>();
        session_ = std::make_unique<QMediaCaptureSession>();
        session_->setCamera(camera_.get());
        session_->setVideoSink(sink_.get());
        // The sink may tell of pictures on the camera's own thread; the
        // picture is read only when the capture takes it.
        QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(),
                         [deliver = std::move(deliver)](const QVideoFrame& frame) {
                             // Read at once, since the maker may run later on another thread; the
                             // fallback time then leaves out that wait.
                             const qint64 arrived = HostClock::nowNanos();
                             // The frame is captured by value, so the maker holds its own handle
                             // to the picture after the signal returns.
                             deliver([frame, arrived]() -> std::optional<MediaSample> {
                                 const QImage picture = frame.toImage().convertToFormat(QImage::Format_ARGB32);
                                 if (picture.isNull())
                                     return std::nullopt;
                                 // The camera's own time when it gives one, in microseconds.
                                 const qint64 pts = frame.startTime() >= 0 ? frame.startTime() * 1000 : arrived;
                                 return MediaSample::picture(picture.constBits(), picture.width(), picture.height(),
                                                             picture.bytesPerLine(), pts);
                             });
                         }, Qt::DirectConnection);
        camera_->start();
        if (camera_->error() != QCamera::NoError) {
            // Copied before stop, which destroys the camera that holds the message.
            const QString reason = camera_->errorString();
            stop();
            throw CaptureSourceError(reason);
        }
    }

    void stop() override
    {
        // Disconnected first, so pictures signalled while the camera winds down are not handed on.
        // The null checks let stop run before a start or twice in a row.
        if (sink_)
            QObject::disconnect(sink_.get(), nullptr, nullptr, nullptr);
        if (camera_)
            camera_->stop();
        // The session goes before the camera and sink it refers to.
        session_.reset();
        camera_.reset();
        sink_.reset();
    }

    // Each start makes a new sink and stop destroys it, so a pointer from here must not be kept
    // across either.
    QVideoSink* previewSink() const override { return sink_.get(); }

    ~QtCameraFrames() override { stop(); }

private:
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
};

} // namespace

std::unique_ptr<CameraFrames> CameraFrames::standard() { return std::make_unique<QtCameraFrames>(); }

} // namespace tarnwick
