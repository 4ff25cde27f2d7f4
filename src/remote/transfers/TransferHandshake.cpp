#include "remote/transfers/TransferHandshake.h"

#include "remote/transfers/EphemeralKey.h"
#include "remote/transfers/TransferCrypto.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferGreetings.h"
#include "remote/transfers/TransferLabels.h"
#include "remote/transfers/VerdictWait.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <exception>
#include <memory>

namespace tarnwick::DirectTransfer {

namespace {

using Kind = TransferChannel::Kind;

constexpr qsizetype kNonceBytes = 16;

Failure badKey()
{
    return Failure::protocolError(QStringLiteral("bad key"));
}

Failure unreadable()
{
    return Failure::protocolError(QStringLiteral("unreadable message"));
}

void checkVersion(qint64 v)
{
    if (v != kGreetingVersion)
        throw Failure::protocolError(QStringLiteral("version ") + QString::number(v));
}

void wipe(QByteArray& secret)
{
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
}

// Derives both directions' keys from the shared secret, salted with the
// commitment, and sets them on the channel for this side's role; the
// secret and the derived copies are wiped.
void setSessionKeys(TransferChannel& channel, QByteArray shared, const QByteArray& commit, bool sender)
{
    QByteArray forward = TransferCrypto::hkdfSha256(shared, commit, Labels::kForward);
    QByteArray backward = TransferCrypto::hkdfSha256(shared, commit, Labels::kBackward);
    wipe(shared);
    channel.setSendKey(sender ? forward : backward);
    channel.setReceiveKey(sender ? backward : forward);
    wipe(forward);
    wipe(backward);
}

bool saysYes(const QByteArray& verdict)
{
    return !verdict.isEmpty() && verdict[0] == '\1';
}

// The peer's verdict, read beside the question to this side's user.
QCoro::Task<> readVerdict(TransferChannel& channel, std::shared_ptr<VerdictWait> wait)
{
    try {
        QByteArray theirs = co_await channel.expect(Kind::verdict);
        wait->arrived(std::move(theirs));
    } catch (...) {
        wait->failed(std::current_exception());
    }
}

// The user's answer, which may come after the handshake ended without it;
// a question that fails counts as "no".
QCoro::Task<> answerInto(QCoro::Task<bool> asking, std::shared_ptr<VerdictWait> wait)
{
    bool yes = false;
    try {
        yes = co_await asking;
    } catch (...) {
    }
    wait->answered(yes);
}

// Both sides send their own verdict without waiting for the peer's; a "no"
// is sent too, so both ends fail alike. The peer's verdict is read while
// the user is asked: its "no" or its close ends the question unanswered.
QCoro::Task<> exchangeVerdicts(TransferChannel& channel, const char* ownRole, const char* peerRole, QString code,
                               Peer peer, IsKnown isKnown, AskCode askCode, std::optional<QByteArray> secret)
{
    if (secret) {
        const QByteArray tag = verdictTag(ownRole, code, *secret);
        co_await channel.send(Kind::verdict, tag);
        const QByteArray theirs = co_await channel.expect(Kind::verdict);
        if (!TransferCrypto::sameBytes(theirs, verdictTag(peerRole, code, *secret)))
            throw Failure::codeMismatch();
        co_return;
    }
    auto wait = std::make_shared<VerdictWait>();
    readVerdict(channel, wait);
    if (isKnown(peer.name, peer.id)) {
        wait->answered(true);
    } else {
        QCoro::Task<bool> asking = askCode(code, peer.name, peer.id);
        answerInto(std::move(asking), wait);
    }
    while (!wait->answer() && !wait->heard())
        co_await wait->change();
    if (!wait->answer()) {
        // The read ended first: a failure or the peer's "no" ends it here;
        // a "yes" waits for this side's answer.
        const QByteArray early = wait->theirs();
        if (!saysYes(early))
            throw Failure::declined();
        // The peer said yes and now only waits: its cancel or its close
        // ends the question at once, not when this side's user answers.
        channel.readAhead([wait] { wait->stirred(); });
        while (!wait->answer()) {
            co_await wait->change();
            channel.throwIfPeerEnded();
        }
    }
    const bool yes = *wait->answer();
    const QByteArray verdict(1, yes ? '\1' : '\0');
    std::exception_ptr unsent;
    try {
        co_await channel.send(Kind::verdict, verdict);
    } catch (...) {
        unsent = std::current_exception();
        channel.transport().close();
    }
    // The read refers to the channel, so it ends before the handshake does.
    while (!wait->heard())
        co_await wait->change();
    // This side's "no" decides, also when the peer, told, went at once.
    if (!yes)
        throw Failure::codeMismatch();
    if (unsent)
        std::rethrow_exception(unsent);
    const QByteArray theirs = wait->theirs();
    if (!saysYes(theirs))
        throw Failure::codeMismatch();
}

} // namespace

QByteArray verdictTag(const char* role, const QString& code, const QByteArray& secret)
{
    return TransferCrypto::hmacSha256(secret, {code.toUtf8(), QByteArrayView(role)});
}

QCoro::Task<Peer> greetAsSender(TransferChannel& channel, const Me& me, IsKnown isKnown, AskCode askCode,
                                std::optional<QByteArray> secret)
{
    const EphemeralKey ephemeral;
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), int(nonce.size())) != 1)
        throw CryptoFailure(QStringLiteral("greeting nonce: no random bytes"));
    const QByteArray commit = TransferCrypto::sha256({ephemeral.publicKey(), nonce});
    // Greetings are built in statements of their own: GCC 12 destroys an
    // aggregate temporary inside a co_await expression twice.
    const QByteArray hello1 = Hello1{kGreetingVersion, me.name, me.key.publicKey(), commit}.json();
    co_await channel.send(Kind::hello1, hello1);

    QByteArray payload;
    try {
        payload = co_await channel.expect(Kind::hello2);
    } catch (const Failure& failure) {
        if (failure.kind() == Failure::Case::closed)
            throw Failure::protocolError(QStringLiteral("no answer to the greeting"));
        throw;
    }
    const std::optional<Hello2> hello2 = Hello2::fromJson(payload);
    if (!hello2)
        throw unreadable();
    checkVersion(hello2->v);
    // The receiver's signature covers our commitment, so a Hello2 recorded
    // from another session does not verify.
    if (!IdentityKey::verify(hello2->id, hello2->eph + commit, hello2->sig))
        throw badKey();
    std::optional<QByteArray> shared = ephemeral.agree(hello2->eph);
    if (!shared)
        throw badKey();

    const QByteArray signature = me.key.sign(ephemeral.publicKey() + hello2->eph);
    const QByteArray hello3 = Hello3{ephemeral.publicKey(), nonce, signature}.json();
    co_await channel.send(Kind::hello3, hello3);
    setSessionKeys(channel, std::move(*shared), commit, true);

    const QString code =
        TransferChannel::handshakeDigest({me.key.publicKey(), hello2->id, ephemeral.publicKey(), hello2->eph}, !secret);
    const Peer peer{hello2->name, hello2->id};
    co_await exchangeVerdicts(channel, Labels::kSenderRole, Labels::kReceiverRole, code, peer, std::move(isKnown),
                              std::move(askCode), std::move(secret));
    co_return peer;
}

QCoro::Task<Peer> greetAsReceiver(TransferChannel& channel, const Me& me, IsKnown isKnown, AskCode askCode,
                                  std::optional<QByteArray> secret)
{
    // Each awaited payload gets a statement of its own, for the same GCC.
    const QByteArray first = co_await channel.expect(Kind::hello1);
    const std::optional<Hello1> hello1 = Hello1::fromJson(first);
    if (!hello1)
        throw unreadable();
    checkVersion(hello1->v);

    const EphemeralKey ephemeral;
    const QByteArray signature = me.key.sign(ephemeral.publicKey() + hello1->commit);
    const QByteArray hello2 =
        Hello2{kGreetingVersion, me.name, me.key.publicKey(), ephemeral.publicKey(), signature}.json();
    co_await channel.send(Kind::hello2, hello2);

    const QByteArray third = co_await channel.expect(Kind::hello3);
    const std::optional<Hello3> hello3 = Hello3::fromJson(third);
    if (!hello3)
        throw unreadable();
    // The sender's signature covers our fresh ephemeral key, so greetings
    // replayed from an earlier session fail here.
    if (!TransferCrypto::sameBytes(TransferCrypto::sha256({hello3->eph, hello3->nonce}), hello1->commit)
        || !IdentityKey::verify(hello1->id, hello3->eph + ephemeral.publicKey(), hello3->sig))
        throw badKey();
    std::optional<QByteArray> shared = ephemeral.agree(hello3->eph);
    if (!shared)
        throw badKey();
    setSessionKeys(channel, std::move(*shared), hello1->commit, false);

    const QString code =
        TransferChannel::handshakeDigest({hello1->id, me.key.publicKey(), hello3->eph, ephemeral.publicKey()}, !secret);
    const Peer peer{hello1->name, hello1->id};
    co_await exchangeVerdicts(channel, Labels::kReceiverRole, Labels::kSenderRole, code, peer, std::move(isKnown),
                              std::move(askCode), std::move(secret));
    co_return peer;
}

} // namespace tarnwick::DirectTransfer
