#pragma once

#include <QByteArray>
#include <QList>

#include <QCoro/QCoroTask>

// A connection that carries whole byte strings (frames) in the order they
// were sent, or not at all. The sealed channel uses nothing else, so
// everything above it works over any transport.
//
// Contract: `start` is awaited once, before anything else. One send and one
// read may be in progress at once (from different coroutines); sends do not
// overlap each other, nor do reads. The operations fail with
// DirectTransfer::Failure. `close` may be called from any thread.
// `sendFrames` and `readFrames` carry several frames at once, so a run of
// small pieces costs one hand-over to the socket's thread, not one each;
// a transport that cannot batch does them one frame at a time.
namespace tarnwick::DirectTransfer {

class FrameTransport {
public:
    virtual ~FrameTransport();

    virtual QCoro::Task<> start() = 0;
    virtual QCoro::Task<> sendFrame(QByteArray frame) = 0;
    virtual QCoro::Task<QByteArray> readFrame() = 0;
    virtual void close() = 0;
    // The frames in order, as by one `sendFrame` after another; fails as
    // the first send that fails, those before it sent.
    virtual QCoro::Task<> sendFrames(QList<QByteArray> frames);
    // At least one frame, and any more that have already arrived (up to
    // about kReadBatchBytes); fails as `readFrame` only when none came.
    virtual QCoro::Task<QList<QByteArray>> readFrames();
    static constexpr qint64 kReadBatchBytes = 1 << 20;
    // Bytes left free before a frame made by `newFrame`, so a transport may
    // put a length of up to that size in front of it without moving it.
    static constexpr qsizetype kHeadroom = 8;
    // A frame of `size` bytes, not yet written, with kHeadroom free bytes
    // before it.
    static QByteArray newFrame(qsizetype size);
    // The size of one file piece; the sender counts resend requests in it.
    virtual qint64 chunkSize() const { return 262'144; }
};

} // namespace tarnwick::DirectTransfer
