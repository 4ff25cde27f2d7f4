/*
 * Takes the browser's sign-in redirect as a tiny HTTP exchange on the loopback address. A
 * connection is admitted in accept(), gathers its request head in read() over as many readyRead
 * signals as it takes, and ends in answer(). What belongs to one connection is kept in properties
 * of its socket, while done_ and port_ belong to the whole listener. listen() must succeed before
 * redirectURI() is usable, since the port is not known until then.
 */
#include "remote/google/LoopbackRedirect.h"

#include "platform/text/Localization.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// The request's target when its head is a GET: "/?code=…&state=…".
std::optional<QByteArray> getTarget(const QByteArray& head)
{
    const QByteArray line = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0] != "GET" || !parts[2].startsWith("HTTP/1.") || !parts[1].startsWith('/'))
        return std::nullopt;
    return parts[1];
}

QByteArray closingPage()
{
    const QString text = localized(u"You can close this tab"_s).toHtmlEscaped();
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tarnwick</title></head><body><p>"
           + text.toUtf8() + "</p></body></html>";
}

} // namespace

LoopbackRedirect::LoopbackRedirect(QObject* parent) : QObject(parent)
{
    server_.setMaxPendingConnections(kConnections);
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackRedirect::accept);
}

bool LoopbackRedirect::listen()
{
    if (!server_.listen(QHostAddress(QHostAddress::LocalHost), 0))
        return false;
    // Kept because serverPort() gives 0 once the server is closed, and read() builds the callback
    // address after closing it.
    port_ = server_.serverPort();
    return true;
}

QUrl LoopbackRedirect::redirectURI() const
{
    return QUrl(u"http://127.0.0.1:%1"_s.arg(port_));
}

void LoopbackRedirect::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The sockets still open are the server's children, this one among them.
        const qsizetype open = server_.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly).size() - 1;
        // With eight other sockets open, `open` is 8 and this ninth one is cut off.
        if (socket->peerAddress() != QHostAddress(QHostAddress::LocalHost) || open >= kConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(*socket); });
        // The deadline runs from acceptance and is not extended by arriving bytes. The socket is
        // the timer's context, so the timer dies with it.
        QTimer::singleShot(kRequestTimeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

void LoopbackRedirect::read(QTcpSocket& socket)
{
    if (socket.property("answered").toBool()) {
        socket.readAll();
        return;
    }
    QByteArray head = socket.property("head").toByteArray();
    // Reading one byte past the limit tells a full head from one too long: with 16,000 bytes held,
    // at most 385 more are taken.
    head += socket.read(kRequestLimit + 1 - head.size());
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kRequestLimit)
            answer(socket, "431 Request Header Fields Too Large", {});
        else
            socket.setProperty("head", head);
        return;
    }
    const std::optional<QByteArray> target = getTarget(head.left(end));
    const bool callback = target && (*target == "/" || target->startsWith("/?"));
    if (!callback || done_) {
        answer(socket, "404 Not Found", {});
        return;
    }
    // Closing the server leaves accepted connections open, so this flag is what turns a second
    // callback away.
    done_ = true;
    answer(socket, "200 OK", closingPage());
    server_.close();
    Q_EMIT received(QUrl(redirectURI().toString() + QString::fromLatin1(*target), QUrl::TolerantMode));
}

void LoopbackRedirect::answer(QTcpSocket& socket, const QByteArray& status, const QByteArray& page)
{
    socket.setProperty("answered", true);
    socket.write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                 + QByteArray::number(page.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n"
                 + page);
    // The answer outlives the listener, which closes with the callback: the
    // socket goes once the browser has it or its deadline passes.
    socket.setParent(nullptr);
    // Bytes still waiting to be written are sent before the connection closes.
    socket.disconnectFromHost();
}

} // namespace tarnwick
