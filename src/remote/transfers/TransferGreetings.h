#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The three greetings of the direct-transfer handshake, each a JSON object
// carried whole as one frame's payload; byte strings are standard Base64
// with padding.
//
// Contract: reading needs every key present and of its type ("v" a whole
// number, byte strings strict Base64) and ignores unknown keys; it checks
// no lengths and no version, which the handshake does with its own
// sentences. Anything else reads as nothing.
namespace tarnwick::DirectTransfer {

inline constexpr int kGreetingVersion = 2;

// Sender to receiver: who it is and its commitment to its ephemeral key and
// nonce.
struct Hello1 {
    qint64 v = kGreetingVersion;
    QString name;
    QByteArray id;
    QByteArray commit;

    QByteArray json() const;
    static std::optional<Hello1> fromJson(const QByteArray& json);
};

// Receiver to sender: who it is, its ephemeral key, and its signature over
// that key followed by the sender's commitment.
struct Hello2 {
    qint64 v = kGreetingVersion;
    QString name;
    QByteArray id;
    QByteArray eph;
    QByteArray sig;

    QByteArray json() const;
    static std::optional<Hello2> fromJson(const QByteArray& json);
};

// Sender to receiver: the committed ephemeral key and nonce, and the
// signature over that key followed by the receiver's.
struct Hello3 {
    QByteArray eph;
    QByteArray nonce;
    QByteArray sig;

    QByteArray json() const;
    static std::optional<Hello3> fromJson(const QByteArray& json);
};

} // namespace tarnwick::DirectTransfer
