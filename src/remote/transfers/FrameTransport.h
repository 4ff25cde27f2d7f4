#pragma once

#include <QByteArray>

#include <QCoro/QCoroTask>

// A connection that carries whole byte strings (frames) in the order they
// were sent, or not at all. The sealed channel uses nothing else, so
// everything above it works over any transport.
//
// Contract: `start` is awaited once, before anything else. One send and one
// read may be in progress at once (from different coroutines); sends do not
// overlap each other, nor do reads. The operations fail with
// DirectTransfer::Failure. `close` may be called from any thread.
namespace tarnwick::DirectTransfer {

class FrameTransport {
public:
    virtual ~FrameTransport();

    virtual QCoro::Task<> start() = 0;
    virtual QCoro::Task<> sendFrame(QByteArray frame) = 0;
    virtual QCoro::Task<QByteArray> readFrame() = 0;
    virtual void close() = 0;
    // The size of one file piece; the sender counts resend requests in it.
    virtual qint64 chunkSize() const { return 262'144; }
};

} // namespace tarnwick::DirectTransfer
