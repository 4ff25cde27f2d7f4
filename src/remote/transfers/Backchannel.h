#pragma once

#include "remote/transfers/ByteRangeSet.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferFailure.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

// What the receiver tells the sender while pieces go out: the ranges it
// asks for again, its acknowledgement of the whole transfer, or the first
// failure. The backchannel reader writes it, the send loop reads it.
//
// Contract: any thread; the lock is never held across a wait, and it is
// released before a failure closes the transport.
namespace tarnwick::DirectTransfer {

class Backchannel {
public:
    // One piece to send again.
    struct Ask {
        int file = 0;
        qint64 start = 0;
        qint64 length = 0;

        bool operator==(const Ask&) const = default;
    };

    // The most frames that fail to open before the reader gives up.
    static constexpr int kDamagedFrames = 64;

    bool acked() const;
    std::optional<Failure> failure() const;
    // Ranges received in resend frames.
    int asks() const;

    void setAcked();
    void addAsk(int file, qint64 start, qint64 end);
    // Keeps the first failure only, then closes the channel's transport,
    // which ends the connection both ways.
    void recordFailure(const Failure& failure, TransferChannel& channel);
    // The lowest range of the lowest file asked for, at most `limit` bytes
    // of it, taken out of what is pending; none when nothing is.
    std::optional<Ask> nextAsk(qint64 limit);

private:
    mutable std::mutex lock_;
    std::map<int, ByteRangeSet> pending_;
    bool acked_ = false;
    std::optional<Failure> failure_;
    int asks_ = 0;
};

// Reads the receiver's frames until an ack, a cancel, a failure or the end
// of the connection, recording each in `backchannel`; `sizes` are the
// offered files' sizes, which asked ranges must lie within.
QCoro::Task<> readBackchannel(TransferChannel& channel, std::shared_ptr<Backchannel> backchannel,
                              QList<qint64> sizes);

} // namespace tarnwick::DirectTransfer
