#pragma once

#include "remote/transfers/TcpTransport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <memory>

// Two ends of a direct transfer on 127.0.0.1, for the transfer tests.
namespace tarnwick::DirectTransfer::test {

// A listener on 127.0.0.1 that keeps the accepted sockets' descriptors for
// transports to take over.
class Listener : public QTcpServer {
public:
    Listener();
    // The next accepted descriptor; -1 when none came within 5 s.
    qintptr next();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QList<qintptr> descriptors_;
};

struct TransportPair {
    std::unique_ptr<TcpTransport> client;
    std::unique_ptr<TcpTransport> server;
};

// A client and the server end it reached, both started.
TransportPair connectedPair(std::shared_ptr<Clock> clock = Clock::system());

// Runs the event loop until `done` holds or 5 s passed; whether it held.
bool waitUntil(const std::function<bool()>& done);

// The lines the process-wide transfer log gained since the watch was made,
// so that a test sees only its own.
class LogWatch {
public:
    LogWatch();
    // Whether a new line says exactly `message`.
    bool has(const QString& message) const;
    // How many new lines say something that begins with `start`.
    qsizetype starting(const QString& start) const;

private:
    QStringList messages() const;

    QStringList before_;
};

} // namespace tarnwick::DirectTransfer::test
