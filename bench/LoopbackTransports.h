#pragma once

// Two direct-transfer endpoints joined over loopback TCP, for the
// benchmarks of what runs on top of them.
#include "remote/transfers/TcpTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace tarnwick::bench {

// Keeps the accepted descriptors for a transport to take over.
class Listener : public QTcpServer {
public:
    QList<qintptr> descriptors;

protected:
    void incomingConnection(qintptr descriptor) override { descriptors.append(descriptor); }
};

// Sleeps between events: the overload with a time limit drops
// WaitForMoreEvents and would spin, taking a core from the threads measured.
inline void runUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

inline QCoro::Task<> started(DirectTransfer::TcpTransport& transport, bool& done)
{
    co_await transport.start();
    done = true;
}

struct LoopbackPair {
    Listener listener;
    std::unique_ptr<DirectTransfer::TcpTransport> client;
    std::unique_ptr<DirectTransfer::TcpTransport> server;
};

// Both ends started and connected to each other.
inline std::unique_ptr<LoopbackPair> connectedPair()
{
    auto pair = std::make_unique<LoopbackPair>();
    pair->listener.listen(QHostAddress::LocalHost, 0);
    pair->client = std::make_unique<DirectTransfer::TcpTransport>(QHostAddress::LocalHost, pair->listener.serverPort());
    bool clientReady = false;
    auto starting = started(*pair->client, clientReady);
    runUntil([&] { return clientReady && !pair->listener.descriptors.isEmpty(); });
    pair->server = std::make_unique<DirectTransfer::TcpTransport>(pair->listener.descriptors.takeFirst());
    bool serverReady = false;
    auto serverStarting = started(*pair->server, serverReady);
    runUntil([&] { return serverReady; });
    return pair;
}

} // namespace tarnwick::bench
