#include "remote/transfers/FrameTransport.h"

namespace tarnwick::DirectTransfer {

FrameTransport::~FrameTransport() = default;

QByteArray FrameTransport::newFrame(qsizetype size)
{
    QByteArray frame(kHeadroom + size, Qt::Uninitialized);
    // Dropping bytes at the front moves only where the array begins.
    frame.remove(0, kHeadroom);
    return frame;
}

QCoro::Task<> FrameTransport::sendFrames(QList<QByteArray> frames)
{
    for (QByteArray& frame : frames)
        co_await sendFrame(std::move(frame));
}

QCoro::Task<QList<QByteArray>> FrameTransport::readFrames()
{
    QByteArray frame = co_await readFrame();
    co_return QList<QByteArray>{std::move(frame)};
}

} // namespace tarnwick::DirectTransfer
