#pragma once

#include "ReceiveLoopback.h"

#include "remote/transfers/SendFiles.h"

#include <QByteArray>
#include <QList>

// The real sender on 127.0.0.1 against a scripted receiver: the real
// handshake, then answers, acks, resend asks and cancels as each test
// writes them.
namespace tarnwick::DirectTransfer::test {

struct SendEnding {
    bool done = false;
    std::optional<Peer> peer;
    std::optional<Failure> failure;
};

class SendHarness {
public:
    using Kind = TransferChannel::Kind;

    SendHarness();
    virtual ~SendHarness();

    // Starts the sender on `files` (native paths) and greets it as the
    // receiver; returns the offer it then sends.
    Offer start(const QList<QByteArray>& files);
    void answer(const Answer& answer);
    void send(Kind kind, const QByteArray& payload = {});
    // The sender's next message; none when the connection ended. While
    // waiting the clock moves on, unless `moveClock` is off.
    std::optional<TransferChannel::Message> next(bool moveClock = true);
    QByteArray expectNext(Kind kind, bool moveClock = true);
    // Waits for the sender's end (5 s at most), moving the clock on.
    const SendEnding& ending();

    // The receiver's key, which the sender returns as its peer's.
    static const Me& receiverMe();

    std::shared_ptr<tarnwick::test::ManualClock> clock = std::make_shared<tarnwick::test::ManualClock>();
    Control control;
    QList<Progress> reports;
    TransportPair pair;
    DamagingTransport damaging{*pair.server};
    TransferChannel receiver{damaging};

private:
    TransferChannel sender_{*pair.client};
    SendEnding ending_;
    std::optional<QCoro::Task<>> running_;
};

// The fields of a chunk: flag, file, offset and the data's length.
struct ChunkFields {
    qint64 flag = 0;
    qint64 file = 0;
    qint64 offset = 0;
    qint64 length = 0;

    bool operator==(const ChunkFields&) const = default;
};
ChunkFields chunkFields(const QByteArray& payload);

} // namespace tarnwick::DirectTransfer::test
