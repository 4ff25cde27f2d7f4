#include "remote/transfers/FrameTransport.h"

namespace tarnwick::DirectTransfer {

FrameTransport::~FrameTransport() = default;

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
