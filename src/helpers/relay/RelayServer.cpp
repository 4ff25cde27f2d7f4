/*
 * Pairs WebSocket clients by the room id in their request path and passes binary messages from one
 * to the other. A connection enters through arrive, which files it in rooms_ and roomOf_; forward
 * uses both to find the partner, then delivers at once or queues the message in held_ for
 * releaseHeld. The two tables must change together, so leave and closeRoom clear a client's
 * entries before they close its partner. The modes step in at fixed points along this path.
 */
#include "helpers/relay/RelayServer.h"

#include <QRegularExpression>

namespace tarnwick::relay {

namespace {

// A file piece is 256 KiB; handshake and control messages are far smaller.
constexpr qsizetype kPieceSize = 64 * 1024;

QString roomIn(const QString& path)
{
    // The pattern is anchored only at the end, so a prefix before /room/ is accepted, but capital
    // hex digits or a trailing slash are not.
    static const QRegularExpression room(QStringLiteral("/room/([0-9a-f]{32})$"));
    const QRegularExpressionMatch match = room.match(path);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

RelayServer::RelayServer(Modes modes, QObject* parent)
    : QObject(parent), modes_(std::move(modes)),
      server_(QStringLiteral("tarnwick-relay"), QWebSocketServer::NonSecureMode)
{
    connect(&server_, &QWebSocketServer::newConnection, this, &RelayServer::arrive);
    release_.setSingleShot(true);
    connect(&release_, &QTimer::timeout, this, &RelayServer::releaseHeld);
    elapsed_.start();
}

bool RelayServer::listen(const QHostAddress& address, quint16 port)
{
    return server_.listen(address, port);
}

void RelayServer::arrive()
{
    // One signal empties the whole queue of waiting connections, so a later signal may find none
    // left.
    while (QWebSocket* client = server_.nextPendingConnection()) {
        client->setParent(this);
        client->setMaxAllowedIncomingMessageSize(kLargestMessage);
        connect(client, &QWebSocket::disconnected, this, [this, client] { leave(client); });
        const QString id = roomIn(client->requestUrl().path());
        Q_EMIT report(QStringLiteral("open ") + (id.isEmpty() ? QStringLiteral("-") : id));
        if (modes_.closeAtOnce) {
            client->close(QWebSocketProtocol::CloseCodeGoingAway);
            continue;
        }
        if (id.isEmpty()) {
            client->sendTextMessage(QStringLiteral("This relay has rooms only at /room/ and a room id."));
            client->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        // Creates the room when the id is new. A refused third client gets no roomOf_ entry, so
        // its own disconnect finds no room in leave and the two members stay connected.
        Room& room = rooms_[id];
        if (room.clients.size() >= 2) {
            Q_EMIT report(QStringLiteral("refused ") + id);
            client->sendTextMessage(QStringLiteral("This room already has two computers in it."));
            client->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        room.clients.append(client);
        roomOf_.insert(client, id);
        connect(client, &QWebSocket::binaryMessageReceived, this,
                [this, client](const QByteArray& message) { forward(client, message); });
        if (modes_.complaint) {
            client->sendTextMessage(*modes_.complaint);
            continue;
        }
        if (room.clients.size() < 2 || modes_.neverReady)
            continue;
        for (const QPointer<QWebSocket>& member : std::as_const(room.clients)) {
            if (modes_.binaryBeforeReady)
                member->sendBinaryMessage(QByteArray("not yet"));
            member->sendTextMessage(QStringLiteral("ready"));
            if (modes_.textAfterReady)
                member->sendTextMessage(QStringLiteral("relay note"));
            if (modes_.oversize)
                member->sendBinaryMessage(QByteArray(kLargestMessage + 1, 'x'));
        }
        Q_EMIT report(QStringLiteral("ready ") + id);
    }
}

void RelayServer::forward(QWebSocket* from, QByteArray message)
{
    const auto id = roomOf_.constFind(from);
    if (id == roomOf_.cend())
        return;
    const QString roomId = *id;
    Room& room = rooms_[roomId];
    if (room.clients.size() < 2)
        return; // nobody to take it yet
    // Checked before counting: with dropAfter 3, three messages pass, and the fourth is lost and
    // closes the room.
    if (modes_.dropAfter > 0 && room.forwarded >= modes_.dropAfter) {
        Q_EMIT report(QStringLiteral("dropped ") + roomId);
        closeRoom(roomId);
        return;
    }
    ++room.forwarded;
    // The size test comes first, so small messages do not move the count. With damageEvery 3, the
    // third, sixth and ninth large messages get the lowest bit of their middle byte flipped, which
    // is byte 32768 in a message of 65536; the length stays the same.
    if (modes_.damageEvery > 0 && message.size() >= kPieceSize && ++room.pieces % modes_.damageEvery == 0)
        message[message.size() / 2] = char(message[message.size() / 2] ^ 0x01);
    QWebSocket* to = room.clients[0] == from ? room.clients[1] : room.clients[0];
    if (modes_.delayMs <= 0) {
        deliver(to, message);
        return;
    }
    // Every message waits equally long, so due times never fall from front to back and releaseHeld
    // needs to look only at the front.
    held_.push_back({elapsed_.elapsed() + modes_.delayMs, to, std::move(message)});
    if (!release_.isActive())
        release_.start(modes_.delayMs);
}

void RelayServer::deliver(QWebSocket* to, const QByteArray& message)
{
    if (to)
        to->sendBinaryMessage(message);
}

// Held messages go out in the order they came, each once its time is up.
void RelayServer::releaseHeld()
{
    const qint64 now = elapsed_.elapsed();
    while (!held_.empty() && held_.front().due <= now) {
        deliver(held_.front().to, held_.front().message);
        held_.pop_front();
    }
    // The timer is single-shot and must be set again for the next message: one due at 500 when it
    // is 480 gives 20 ms.
    if (!held_.empty())
        release_.start(int(std::max<qint64>(1, held_.front().due - now)));
}

void RelayServer::leave(QWebSocket* client)
{
    Q_EMIT report(QStringLiteral("closed ") + QString::number(int(client->closeCode())));
    // Empty for a client that was never admitted, or whose room closeRoom has already taken apart.
    const QString id = roomOf_.take(client);
    client->deleteLater();
    if (id.isEmpty())
        return;
    // The other computer has nobody to talk to any more: it is closed too,
    // and both come back into a fresh room.
    closeRoom(id);
}

void RelayServer::closeRoom(const QString& id)
{
    // The tables are cleared before any socket is closed, because a close leads back into leave,
    // which must then find no room to close again.
    const Room room = rooms_.take(id);
    for (const QPointer<QWebSocket>& member : room.clients) {
        if (!member)
            continue;
        roomOf_.remove(member);
        member->close(QWebSocketProtocol::CloseCodeGoingAway);
    }
}

} // namespace tarnwick::relay
