#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <chrono>

class QTcpSocket;

namespace tarnwick {

// Where the browser lands after Google's sign-in page (RFC 8252): a
// one-shot HTTP listener on 127.0.0.1 at a port of the system's choosing,
// whose redirect URI is "http://127.0.0.1:<port>".
//
// Contract:
// - Only peers at 127.0.0.1 are served; others are cut off unanswered.
// - The first GET of "/" is the callback: the browser gets "You can close
//   this tab", `received` is emitted once with the whole address as the
//   browser asked for it, and the listener closes. Every other request (a
//   favicon, a second callback on a connection already open) gets 404.
// - Each connection has kRequestTimeout and kRequestLimit bytes for its
//   request's head, and at most kConnections are open at once.
// Main thread.
class LoopbackRedirect : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kRequestLimit = 16 << 10;
    static constexpr std::chrono::seconds kRequestTimeout{10};
    static constexpr int kConnections = 8;

    explicit LoopbackRedirect(QObject* parent = nullptr);

    // Starts listening; false when no port could be had.
    bool listen();
    bool isListening() const { return server_.isListening(); }
    QUrl redirectURI() const;
    void close() { server_.close(); }

Q_SIGNALS:
    void received(const QUrl& callback);

private:
    void accept();
    void read(QTcpSocket& socket);
    void answer(QTcpSocket& socket, const QByteArray& status, const QByteArray& page);

    QTcpServer server_;
    quint16 port_ = 0;
    bool done_ = false;
};

} // namespace tarnwick
