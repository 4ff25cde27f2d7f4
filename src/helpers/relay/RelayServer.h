#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <deque>
#include <optional>

// A relay for direct transfers between two computers that cannot reach
// each other: clients connect to ".../room/<32 hex digits>", the two of a
// room both get "ready" once the second is there, and from then on every
// binary message of one goes unchanged and in order to the other. A third
// client of a room is refused with a sentence, a room closes when either
// of its two leaves (so both come back together), and a room is forgotten
// once it is empty.
//
// The modes change that behaviour for tests of the clients; a relay run by
// a user has none.
//
// Contract: one thread; every event is reported as one line through
// `report` ("open <room>", "ready <room>", "refused <room>", "dropped
// <room>", "closed <close code>").
namespace tarnwick::relay {

struct Modes {
    bool neverReady = false;
    // Sent as text to each client as it arrives, instead of "ready".
    std::optional<QString> complaint;
    // A room is closed once this many messages went through it; 0 never.
    int dropAfter = 0;
    // Every message is held this long before it goes on.
    int delayMs = 0;
    bool binaryBeforeReady = false;
    bool textAfterReady = false;
    // Every n-th message of a file piece's size gets one bit flipped.
    int damageEvery = 0;
    bool closeAtOnce = false;
    // A message over the clients' limit right after "ready".
    bool oversize = false;
};

class RelayServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kLargestMessage = 1 << 20;

    explicit RelayServer(Modes modes, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }

Q_SIGNALS:
    void report(const QString& line);

private:
    struct Room {
        QList<QPointer<QWebSocket>> clients;
        int forwarded = 0;
        int pieces = 0;
    };
    struct Held {
        qint64 due;
        QPointer<QWebSocket> to;
        QByteArray message;
    };

    void arrive();
    void forward(QWebSocket* from, QByteArray message);
    void deliver(QWebSocket* to, const QByteArray& message);
    void leave(QWebSocket* client);
    void closeRoom(const QString& id);
    void releaseHeld();

    Modes modes_;
    QWebSocketServer server_;
    QHash<QString, Room> rooms_;
    QHash<QWebSocket*, QString> roomOf_;
    std::deque<Held> held_;
    QElapsedTimer elapsed_;
    QTimer release_;
};

} // namespace tarnwick::relay
