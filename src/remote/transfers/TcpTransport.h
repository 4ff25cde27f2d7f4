#pragma once

#include "platform/time/Clock.h"
#include "remote/transfers/FrameTransport.h"

#include <QHostAddress>
#include <QThread>

#include <chrono>
#include <memory>

// Frames over one TCP connection: each frame is its length as 4 bytes
// (unsigned, big-endian, counting the payload only) and then the payload.
//
// Contract:
// - The socket lives on the transport's own thread "direct.transfer.tcp",
//   where its events are handled; callers await on the main thread (the
//   start's time-out sleeps on the clock there).
// - `start` fails with `unreachable` (the socket's description as detail)
//   when the connection fails, with `unreachable` without detail when it is
//   not ready within 15 s on the clock (the connection is then dropped),
//   and with `closed` when `close` comes first. A completion that comes
//   after another has won is ignored.
// - The socket sends without delay (TCP_NODELAY): frames are written whole
//   or in batches, so a short last word (done, ack) never waits behind
//   the peer's delayed acknowledgement.
// - A read accepts 1 to 1,052,672 bytes a frame; other lengths fail with
//   `protocolError` before anything is allocated. A send or read fails with
//   `closed` once the connection is gone (frames already received are
//   still read).
// - `close` may be called from any thread and ends the connection: what
//   was already sent still goes out first (for at most kCloseGrace to a
//   peer that stops reading), then the peer sees the end; nothing more is
//   sent or read here.
namespace tarnwick::DirectTransfer {

class TcpTransport : public FrameTransport {
public:
    static constexpr quint32 kLongestFrame = 1'052'672;
    static constexpr std::chrono::milliseconds kCloseGrace{10'000};
    static constexpr std::chrono::seconds kStartTimeout{15};

    // An outgoing connection, made by `start`.
    TcpTransport(const QHostAddress& host, quint16 port, std::shared_ptr<Clock> clock = Clock::system());
    // A connection a listener accepted, by its socket descriptor, which the
    // transport takes over.
    explicit TcpTransport(qintptr descriptor, std::shared_ptr<Clock> clock = Clock::system());
    ~TcpTransport() override;

    QCoro::Task<> start() override;
    QCoro::Task<> sendFrame(QByteArray frame) override;
    QCoro::Task<QByteArray> readFrame() override;
    void close() override;
    QCoro::Task<> sendFrames(QList<QByteArray> frames) override;
    QCoro::Task<QList<QByteArray>> readFrames() override;

    class Worker;

private:
    std::shared_ptr<Clock> clock_;
    QThread thread_;
    std::shared_ptr<Worker> worker_;
};

} // namespace tarnwick::DirectTransfer
