#pragma once

#include "remote/transfers/IdentityKey.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferRecords.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The three-greeting handshake that opens every direct transfer: each side
// learns the other's name and identity key, both derive one session key per
// direction (X25519, then HKDF-SHA256 salted with the first greeting's
// commitment), and both confirm before anything else is sent — with a
// pairing secret by tags over the long code, otherwise by a remembered
// identity key or by the user comparing the six-digit code.
//
// Contract:
// - The channel is open and has no keys. On success both keys are set and
//   the peer's greeting's name and id are returned. On failure the channel
//   is left open, keys set or not, for the caller to close; nothing more is
//   sent after the failing check, except that a side that decided "no"
//   still sends its 0 verdict first.
// - While `askCode` waits for its user the peer's verdict is read: a 0
//   verdict fails with `declined` and a failed read (`closed`, `cancelled`)
//   with its failure, at once and without this side's verdict; the answer
//   given later is not used.
// - Fails with Failure: "no answer to the greeting" (the receiver closed
//   instead of answering), "unreadable message", "version <n>", "bad key"
//   (a key that does not read, a signature that does not verify, a failed
//   agreement, a third greeting off the commitment), `codeMismatch` or
//   `declined`; and
//   with what the channel and transport report (`cancelled`, `closed`,
//   "expected …, got …").
// - Starts no timer: the transport's own deadlines and `close` bound the
//   waits. `isKnown` is called on the handshake's coroutine; `askCode` may
//   take as long as its user does.
namespace tarnwick::DirectTransfer {

// This computer as it greets a peer.
struct Me {
    QString name;
    IdentityKey key;
};

// Whether the peer (its announced name and its id) counts as remembered.
using IsKnown = std::function<bool(const QString& name, const QByteArray& id)>;
// Asks the user whether `code` matches the other computer's.
using AskCode = std::function<QCoro::Task<bool>(QString code, QString name, QByteArray id)>;

QCoro::Task<Peer> greetAsSender(TransferChannel& channel, const Me& me, IsKnown isKnown, AskCode askCode,
                                std::optional<QByteArray> secret);
QCoro::Task<Peer> greetAsReceiver(TransferChannel& channel, const Me& me, IsKnown isKnown, AskCode askCode,
                                  std::optional<QByteArray> secret);

// The 32-byte HMAC-SHA256 under `secret` of the UTF-8 of `code` followed by
// `role`.
QByteArray verdictTag(const char* role, const QString& code, const QByteArray& secret);

} // namespace tarnwick::DirectTransfer
