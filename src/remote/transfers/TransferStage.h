#pragma once

#include "remote/transfers/TransferRecords.h"

#include <QList>
#include <QString>
#include <QUrl>

// Where the current direct-transfer run stands, as the transfer centre
// shows it. Two stages are equal when their kind and every value are.
namespace tarnwick::DirectTransfer {

struct Stage {
    enum class Kind {
        idle,       // nothing goes on
        connecting, // text: the other side's name, "…" before an incoming one names itself
        waiting,    // text: the pairing code to pass on
        code,       // text: the six-digit code; peer
        offer,      // offer; peer
        moving,     // sending; peerName
        done,       // sending; peerName; files; bytes
        failed,     // text: the sentence
    };

    Kind kind = Kind::idle;
    QString text;
    Peer peer;
    Offer offer;
    bool sending = false;
    QString peerName;
    QList<QUrl> files;
    qint64 bytes = 0;

    static Stage idle() { return {}; }
    static Stage connecting(const QString& name) { return with(Kind::connecting, [&](Stage& s) { s.text = name; }); }
    static Stage waiting(const QString& code) { return with(Kind::waiting, [&](Stage& s) { s.text = code; }); }
    static Stage code(const QString& code, const Peer& peer)
    {
        return with(Kind::code, [&](Stage& s) {
            s.text = code;
            s.peer = peer;
        });
    }
    static Stage offered(const Offer& offer, const Peer& peer)
    {
        return with(Kind::offer, [&](Stage& s) {
            s.offer = offer;
            s.peer = peer;
        });
    }
    static Stage moving(bool sending, const QString& peer)
    {
        return with(Kind::moving, [&](Stage& s) {
            s.sending = sending;
            s.peerName = peer;
        });
    }
    static Stage done(bool sending, const QString& peer, const QList<QUrl>& files, qint64 bytes)
    {
        return with(Kind::done, [&](Stage& s) {
            s.sending = sending;
            s.peerName = peer;
            s.files = files;
            s.bytes = bytes;
        });
    }
    static Stage failed(const QString& message) { return with(Kind::failed, [&](Stage& s) { s.text = message; }); }

    // A run is under way: connecting, waiting, code, offer or moving.
    bool busy() const { return kind != Kind::idle && kind != Kind::done && kind != Kind::failed; }

    bool operator==(const Stage&) const = default;

private:
    template <typename Fill>
    static Stage with(Kind kind, Fill fill)
    {
        Stage stage;
        stage.kind = kind;
        fill(stage);
        return stage;
    }
};

} // namespace tarnwick::DirectTransfer
