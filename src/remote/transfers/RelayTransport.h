#pragma once

#include "platform/time/Clock.h"
#include "remote/transfers/FrameTransport.h"

#include <QThread>
#include <QUrl>

#include <chrono>
#include <memory>

// Frames through a relay room: one web socket to the room's URL, where the
// relay says "ready" once the other computer is there too and then passes
// every binary message on unchanged; each frame is one binary message.
//
// Contract:
// - The socket lives on the transport's own thread "direct.transfer.relay";
//   callers await on the main thread, where the wait for the other
//   computer sleeps on the clock.
// - `start` opens the socket and returns on the relay's "ready". Binary
//   messages before it are dropped. It fails with `expired` when `waitLimit`
//   passes first (the socket is then closed with 1001, going away), with
//   `closed` when the socket fails or closes first, and with
//   `protocolError` carrying the relay's complaint when another text comes
//   first: control characters dropped, then cut to 200 characters.
// - Incoming messages are limited to 1 MiB; a larger one closes the
//   socket. Redirects are not followed. After "ready" texts are skipped; a
//   send or read fails with `closed` once the socket is gone.
// - `close` may be called from any thread: it closes with 1001 and no
//   reason. A transport is never started twice.
namespace tarnwick::DirectTransfer {

class RelayTransport : public FrameTransport {
public:
    static constexpr qint64 kLargestMessage = 1 << 20;
    static constexpr qsizetype kLongestComplaint = 200;
    static constexpr std::chrono::seconds kDefaultWait{1800};

    RelayTransport(QUrl room, std::chrono::seconds waitLimit = kDefaultWait,
                   std::shared_ptr<Clock> clock = Clock::system());
    ~RelayTransport() override;

    QCoro::Task<> start() override;
    QCoro::Task<> sendFrame(QByteArray frame) override;
    QCoro::Task<QByteArray> readFrame() override;
    void close() override;

    // What of a relay's text before "ready" reaches the user.
    static QString complaintText(const QString& text);

    class Worker;

private:
    std::chrono::seconds waitLimit_;
    std::shared_ptr<Clock> clock_;
    QThread thread_;
    std::shared_ptr<Worker> worker_;
};

} // namespace tarnwick::DirectTransfer
