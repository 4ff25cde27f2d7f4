/*
 * Tests the greeting that opens a direct transfer, from Hello1, Hello2 and Hello3 through the two
 * verdicts to the first message under the agreed keys. handshake() runs both real sides against
 * one another, while the later tests put a scripted peer opposite one real side and send it one
 * faulty or awkward message per row. settled() turns a real side's result into an Ending and
 * closes its connection on failure, which is what lets a test prove that nothing was sent after a
 * refusal. QCoro tasks start running when they are called, so a test first creates the real side's
 * task, then plays the peer, and awaits the ending last. The transports, channels and hooks are
 * held by reference and so are declared before the tasks that use them.
 */
#include "TransferLoopback.h"

#include "remote/transfers/EphemeralKey.h"
#include "remote/transfers/TransferCrypto.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferGreetings.h"
#include "remote/transfers/TransferHandshake.h"
#include "remote/transfers/TransferLabels.h"
#include "remote/transfers/TransferPeers.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QFuture>
#include <QPromise>
#include <QRegularExpression>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick::DirectTransfer {
namespace {

using Kind = TransferChannel::Kind;
using tarnwick::test::runTask;

// How one side's handshake ended.
struct Ending {
    // settled() fills exactly one of the two: the peer on success, the failure otherwise.
    std::optional<Peer> peer;
    std::optional<Failure> failure;
};

// Awaits a handshake and, when it fails, closes its side's connection as
// its caller would, so the peer stops waiting and anything the failing side
// might still have sent would show.
QCoro::Task<Ending> settled(QCoro::Task<Peer> task, FrameTransport& own)
{
    try {
        // Awaited on its own: GCC 12 destroys temporaries around a co_await
        // inside a braced initialiser twice. Greetings below are built in
        // statements of their own for the same reason.
        Peer peer = co_await task;
        // The failure stays empty, so testing `peer` is enough to tell a success.
        co_return Ending{std::move(peer), {}};
    } catch (const Failure& failure) {
        // Closed before the ending is handed back, so by the time a test sees a failure, its
        // connection is already closed on this side.
        own.close();
        co_return Ending{{}, failure};
    }
}

// A scripted peer's steps; its own failures (the connection closed under
// it) end it quietly.
QCoro::Task<> quietly(QCoro::Task<> task)
{
    // Several scripts go on reading or sending after the real side may have refused them and
    // closed. That Failure is expected here, and the test judges the real side's ending instead.
    // Exceptions of other types still get through.
    try {
        co_await task;
    } catch (const Failure&) {
    }
}

// One side's hooks, recording whom its user was asked about.
struct Hooks {
    // By default the peer is unknown and the user says yes, so a plain Hooks leads through the
    // code question to a success. The tests set `known` or `answer` to leave that path.
    std::function<bool(const QString&, const QByteArray&)> known = [](const QString&, const QByteArray&) { return false; };
    bool answer = true;
    QStringList codes;
    QList<Peer> asked;

    IsKnown isKnown() { return known; }
    AskCode askCode()
    {
        // The lambda keeps a pointer to this Hooks, which must therefore outlive the handshake.
        // Its body has no co_await, so the question is recorded and answered within the call
        // itself.
        return [this](QString code, QString name, QByteArray id) -> QCoro::Task<bool> {
            codes.append(code);
            asked.append({name, id});
            co_return answer;
        };
    }
};

// The future is taken by value so that it lives in the coroutine's own frame while the question is
// open.
QCoro::Task<bool> awaitAnswer(QFuture<bool> answer)
{
    co_return co_await answer;
}

// A code question its user answers when the test says.
struct HeldQuestion {
    std::shared_ptr<QPromise<bool>> promise;
    int asked = 0;

    AskCode askCode()
    {
        // This lambda is no coroutine itself: it hands back the task of awaitAnswer(), so nothing
        // of the closure is needed once the question has been put.
        return [this](QString, QString, QByteArray) {
            ++asked;
            // A new promise for this question, because a finished one cannot take a second result.
            // answer() therefore settles the latest question, and `asked` shows whether there has
            // been one.
            promise = std::make_shared<QPromise<bool>>();
            promise->start();
            return awaitAnswer(promise->future());
        };
    }
    void answer(bool yes)
    {
        // There is no promise before the first question, so a test waits for `asked` to rise
        // before it answers. The result has to go in before finish(), since a finished promise
        // accepts no more results.
        promise->addResult(yes);
        promise->finish();
    }
};

Me someone(const QString& name)
{
    // A new identity key is made on each call, so two calls with the same name give two different
    // identities. The impostor below relies on that.
    return {name, IdentityKey::generate()};
}

struct Both {
    Ending sender;
    Ending receiver;
};

// Both real sides over one loopback connection.
Both handshake(const Me& sending, Hooks& senderHooks, const Me& receiving, Hooks& receiverHooks,
              const std::optional<QByteArray>& senderSecret = {}, const std::optional<QByteArray>& receiverSecret = {})
{
    // Declared before the channels and the tasks, and so destroyed after them, because both refer
    // to its two ends.
    test::TransportPair pair = test::connectedPair();
    TransferChannel client(*pair.client), server(*pair.server);
    // Calling greetAsSender() already starts the sender. It cannot finish alone, so nothing may
    // wait for it until the receiver has been started as well.
    auto sender = settled(greetAsSender(client, sending, senderHooks.isKnown(), senderHooks.askCode(), senderSecret),
                          *pair.client);
    auto receiver = settled(
        greetAsReceiver(server, receiving, receiverHooks.isKnown(), receiverHooks.askCode(), receiverSecret), *pair.server);
    // Braced initialisers are evaluated from left to right, so the sender's ending is awaited
    // first, at a point where both sides are already under way.
    Both run{runTask(std::move(sender)), runTask(std::move(receiver))};
    // Without two successes there are no matching keys to try, and a failed side has closed its
    // connection.
    if (run.sender.peer && run.receiver.peer) {
        // Each side's send key opens on the other side.
        runTask(client.send(Kind::offer, "to the receiver"));
        EXPECT_EQ(runTask(server.expect(Kind::offer)), "to the receiver");
        runTask(server.send(Kind::answer, "to the sender"));
        EXPECT_EQ(runTask(client.expect(Kind::answer)), "to the sender");
    }
    return run;
}

bool endedWith(const Ending& ending, const Failure& failure)
{
    // A success carries no failure and so gives false, whichever failure was expected.
    return ending.failure && *ending.failure == failure;
}

// The two refusals that most rows below share. A message that cannot be parsed, or that lacks a
// field, is expected to end as unreadable. One that parses but whose key, signature or commit does
// not hold is expected to end as a bad key.
const Failure kBadKey = Failure::protocolError("bad key");
const Failure kUnreadable = Failure::protocolError("unreadable message");

TEST(TransferHandshake, BothSidesAgreeOnTheCodeThePeersAndTheKeys)
{
    const Me ann = someone("Ann"), ben = someone("Ben");
    Hooks annHooks, benHooks;
    const Both run = handshake(ann, annHooks, ben, benHooks);
    // The tests below dereference both peers, so a failed handshake has to stop the test here. The
    // message can read `failure` because an Ending without a peer has one.
    ASSERT_TRUE(run.sender.peer) << run.sender.failure->message().toStdString();
    ASSERT_TRUE(run.receiver.peer) << run.receiver.failure->message().toStdString();
    // Each side must end up with the other's name and long-term identity key, not with the
    // ephemeral key of this session.
    EXPECT_EQ(*run.sender.peer, (Peer{"Ben", ben.key.publicKey()}));
    EXPECT_EQ(*run.receiver.peer, (Peer{"Ann", ann.key.publicKey()}));
    ASSERT_EQ(annHooks.codes.size(), 1);
    ASSERT_EQ(benHooks.codes.size(), 1);
    // The users compare this code by eye, so both sides must work out the same one, shown as two
    // groups of three digits such as "123 456".
    EXPECT_EQ(annHooks.codes[0], benHooks.codes[0]);
    EXPECT_TRUE(QRegularExpression("^[0-9]{3} [0-9]{3}$").match(annHooks.codes[0]).hasMatch()) << annHooks.codes[0].toStdString();
    // The peer shown with the code has to be the very one that the handshake then returns.
    EXPECT_EQ(annHooks.asked, QList<Peer>{*run.sender.peer});
    EXPECT_EQ(benHooks.asked, QList<Peer>{*run.receiver.peer});

    // Fresh ephemeral keys give another code the next time.
    Hooks again, againToo;
    handshake(ann, again, ben, againToo);
    ASSERT_EQ(again.codes.size(), 1);
    EXPECT_NE(again.codes[0], annHooks.codes[0]);
}

TEST(TransferHandshake, RememberedIdentityKeysAreAcceptedUnaskedAndOnlyThey)
{
    const tarnwick::test::TempHome home;
    const TransferPeers peers(TransferPeers::defaultPath());
    const Me ann = someone("Ann"), ben = someone("Ben");
    // Has Ann's name but a key of its own, so a lookup by name would take it for Ann while a
    // lookup by key does not.
    const Me impostor = someone("Ann");
    // Remembered under a name that she no longer uses: the rows where Ann is accepted unasked show
    // that the key decides and a changed name does no harm.
    peers.remember("Ann's old name", ann.key.publicKey(), 1);
    peers.remember("Ben", ben.key.publicKey(), 2);
    // Drops the name on purpose, so that the identity key alone is looked up.
    const auto byPeers = [&](const QString&, const QByteArray& id) { return peers.contains(id); };
    const auto never = [](const QString&, const QByteArray&) { return false; };

    struct Case {
        const char* name;
        // Points at one of the local identities above. Ben is the receiver in every row, so only
        // the sender varies.
        const Me* sending;
        std::function<bool(const QString&, const QByteArray&)> senderKnows, receiverKnows;
        bool senderAnswer, receiverAnswer;
        // How often each user must have been asked. In the third row the sender does not know Ben,
        // so it asks once and hears no, while the receiver knows Ann and asks 0 times, yet both
        // sides must fail. In the first row both answers are no and the handshake still succeeds,
        // because neither user is asked.
        int senderAsked, receiverAsked;
        bool succeeds;
    };
    const Case cases[] = {
        {"both remember each other", &ann, byPeers, byPeers, false, false, 0, 0, true},
        {"only the receiver remembers; the sender's user says yes", &ann, never, byPeers, true, false, 1, 0, true},
        {"only the receiver remembers; the sender's user says no", &ann, never, byPeers, false, false, 1, 0, false},
        {"a remembered name with a new key is asked about", &impostor, never, byPeers, true, true, 1, 1, true},
        {"neither remembers; one user says no", &ann, never, never, true, false, 1, 1, false},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        Hooks sender, receiver;
        sender.known = tried.senderKnows;
        receiver.known = tried.receiverKnows;
        sender.answer = tried.senderAnswer;
        receiver.answer = tried.receiverAnswer;
        const Both run = handshake(*tried.sending, sender, ben, receiver);
        // Checked for failing rows too: a side that knows its peer must not ask even when the
        // other side's user says no.
        EXPECT_EQ(sender.asked.size(), tried.senderAsked);
        EXPECT_EQ(receiver.asked.size(), tried.receiverAsked);
        if (tried.succeeds) {
            EXPECT_TRUE(run.sender.peer);
            EXPECT_TRUE(run.receiver.peer);
        } else {
            // One user's no ends both sides with the same failure. The answers here come at once;
            // when a no arrives while the other user is still being asked, the expected failure is
            // declined() instead, as a later test shows.
            EXPECT_TRUE(endedWith(run.sender, Failure::codeMismatch()));
            EXPECT_TRUE(endedWith(run.receiver, Failure::codeMismatch()));
        }
    }
}

TEST(TransferHandshake, APairingSecretDecidesByTagsAloneAndNobodyIsAsked)
{
    const Me ann = someone("Ann"), ben = someone("Ben");
    // Both sides hold these same 32 bytes in the first row. In the second the receiver has 32
    // bytes of 't', so the tags the two sides compute cannot match.
    const QByteArray secret(32, 's');
    const auto always = [](const QString&, const QByteArray&) { return true; };
    struct Case {
        const char* name;
        QByteArray senderSecret, receiverSecret;
        bool succeeds;
    };
    const Case cases[] = {
        {"the same secret", secret, secret, true},
        {"another secret", secret, QByteArray(32, 't'), false},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        // Even peers that remember each other and would say yes.
        Hooks sender, receiver;
        sender.known = always;
        receiver.known = always;
        const Both run = handshake(ann, sender, ben, receiver, tried.senderSecret, tried.receiverSecret);
        // Holds for the failing row as well: tags that do not match must end the handshake rather
        // than fall back on asking the users.
        EXPECT_TRUE(sender.asked.isEmpty());
        EXPECT_TRUE(receiver.asked.isEmpty());
        EXPECT_EQ(bool(run.sender.peer), tried.succeeds);
        EXPECT_EQ(bool(run.receiver.peer), tried.succeeds);
        if (!tried.succeeds) {
            EXPECT_TRUE(endedWith(run.sender, Failure::codeMismatch()));
            EXPECT_TRUE(endedWith(run.receiver, Failure::codeMismatch()));
        }
    }
}

TEST(TransferHandshake, VerdictTagsAreTheHmacOfTheCodeThenTheRoleWord)
{
    // RFC 4231, test case 2: key "Jefe", data "what do ya want for nothing?".
    EXPECT_EQ(verdictTag(" for nothing?", "what do ya want", "Jefe").toHex(),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The two directions derive their keys from the same shared secret and commit, so the label
    // alone keeps them apart. With equal labels both directions would use one key.
    EXPECT_NE(QByteArrayView(Labels::kForward), QByteArrayView(Labels::kBackward));
    // With equal role words both sides would make the same tag, and a tag sent straight back to
    // its maker would be accepted.
    EXPECT_NE(QByteArrayView(Labels::kSenderRole), QByteArrayView(Labels::kReceiverRole));
}

// A receiver played by the test: it reads Hello1 and answers as the row says.
struct ScriptedReceiver {
    // Made anew for each row, as is the ephemeral key, so no row depends on an earlier one.
    IdentityKey key = IdentityKey::generate();
    EphemeralKey ephemeral;

    // A Hello2 whose signature is made over `signed_`.
    QByteArray hello2(const QByteArray& eph, const QByteArray& signed_, qint64 v = kGreetingVersion,
                      std::optional<QByteArray> id = {}) const
    {
        // `id` replaces just the field in the message, while the signature is still made with
        // `key`. Passing another identity's key therefore gives a signature that does not fit the
        // id. A proper `signed_` is the receiver's eph followed by the commit from Hello1.
        return Hello2{v, "Scripted", id.value_or(key.publicKey()), eph, key.sign(signed_)}.json();
    }
};

TEST(TransferHandshake, TheSenderRefusesEveryFaultyAnswerToItsGreeting)
{
    using Script = std::function<QCoro::Task<>(TransferChannel&, FrameTransport&, const ScriptedReceiver&, Hello1)>;
    struct Case {
        const char* name;
        // The function object stays in `cases` while its coroutine runs, so what a script captures
        // remains valid across its co_awaits.
        Script script;
        Failure failure;
    };
    const QByteArray zeros(32, '\0');
    const Case cases[] = {
        {"version 3",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver& me, Hello1 hello1) -> QCoro::Task<> {
             const QByteArray eph = me.ephemeral.publicKey();
             // Everything but the version is in order, and the failure must name the version
             // received, 3.
             co_await peer.send(Kind::hello2, me.hello2(eph, eph + hello1.commit, 3));
         },
         Failure::protocolError("version 3")},
        {"signed over its eph alone",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver& me, Hello1) -> QCoro::Task<> {
             const QByteArray eph = me.ephemeral.publicKey();
             // A signature that leaves out the commit would fit any sender's greeting, so it must
             // not count as an answer to this one.
             co_await peer.send(Kind::hello2, me.hello2(eph, eph));
         },
         kBadKey},
        {"signed over the commit, then its eph",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver& me, Hello1 hello1) -> QCoro::Task<> {
             const QByteArray eph = me.ephemeral.publicKey();
             // The same two values in the other order: the signature is bound to the order as well
             // as to the content.
             co_await peer.send(Kind::hello2, me.hello2(eph, hello1.commit + eph));
         },
         kBadKey},
        {"an all-zero eph, properly signed",
         [zeros](TransferChannel& peer, FrameTransport&, const ScriptedReceiver& me, Hello1 hello1) -> QCoro::Task<> {
             co_await peer.send(Kind::hello2, me.hello2(zeros, zeros + hello1.commit));
         },
         kBadKey},
        {"an id of 31 bytes",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver& me, Hello1 hello1) -> QCoro::Task<> {
             const QByteArray eph = me.ephemeral.publicKey();
             // The shortened id still travels in well-formed JSON, so this must end as a bad key
             // and not as an unreadable message.
             co_await peer.send(Kind::hello2, me.hello2(eph, eph + hello1.commit, 2, me.key.publicKey().first(31)));
         },
         kBadKey},
        {"the signature of another key",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver& me, Hello1 hello1) -> QCoro::Task<> {
             const QByteArray eph = me.ephemeral.publicKey();
             // The signature is sound in itself but was made by `me.key`, while the id names a
             // different, freshly made key.
             co_await peer.send(Kind::hello2, me.hello2(eph, eph + hello1.commit, 2, IdentityKey::generate().publicKey()));
         },
         kBadKey},
        {"not JSON",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver&, Hello1) -> QCoro::Task<> {
             // Breaks off after the version, which is an accepted one, so the parse is what fails
             // here and not the version check.
             co_await peer.send(Kind::hello2, "{\"v\":2,");
         },
         kUnreadable},
        {"without its sig",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver& me, Hello1) -> QCoro::Task<> {
             // Written by hand because Hello2 has a place for its sig and could not leave it out.
             // The other fields hold real values, so the missing sig is the one fault.
             co_await peer.send(Kind::hello2, "{\"v\":2,\"name\":\"S\",\"id\":\"" + me.key.publicKey().toBase64() + "\",\"eph\":\""
                                                  + me.ephemeral.publicKey().toBase64() + "\"}");
         },
         kUnreadable},
        {"a cancel instead",
         [](TransferChannel& peer, FrameTransport&, const ScriptedReceiver&, Hello1) -> QCoro::Task<> {
             // The kind alone carries the meaning; a cancel has no payload and must be honoured
             // even where a Hello2 is due.
             co_await peer.send(Kind::cancel, {});
         },
         Failure::cancelled()},
        {"a close instead",
         [](TransferChannel&, FrameTransport& own, const ScriptedReceiver&, Hello1) -> QCoro::Task<> {
             own.close();
             // Makes the lambda a coroutine, so that it returns a task although it awaits nothing.
             co_return;
         },
         Failure::protocolError("no answer to the greeting")},
    };
    const Me ann = someone("Ann");
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        test::TransportPair pair = test::connectedPair();
        TransferChannel client(*pair.client), server(*pair.server);
        Hooks hooks;
        // The sender is running from here on. Its Hello1 is read by hand below, because the
        // scripts need the commit in it for their signatures.
        auto sender = settled(greetAsSender(client, ann, hooks.isKnown(), hooks.askCode(), {}), *pair.client);
        const ScriptedReceiver scripted;
        const std::optional<Hello1> hello1 = Hello1::fromJson(runTask(server.expect(Kind::hello1)));
        ASSERT_TRUE(hello1);
        EXPECT_EQ(hello1->id, ann.key.publicKey());
        // The scripted answer is sent in full before the sender's ending is awaited, as that
        // ending depends on it.
        runTask(quietly(tried.script(server, *pair.server, scripted, *hello1)));
        // Nothing follows the refusal: the next read finds the end closed.
        EXPECT_THROW(runTask(pair.server->readFrame()), Failure);
        // Closes this end too, so that the sender has nothing left to wait for when its ending is
        // awaited next.
        pair.server->close();
        const Ending ending = runTask(std::move(sender));
        EXPECT_TRUE(endedWith(ending, tried.failure)) << (ending.failure ? ending.failure->message().toStdString() : "succeeded");
        // These hooks know nobody, so a greeting that passed would have led to a question. None
        // may appear before Hello2 has been checked.
        EXPECT_TRUE(hooks.asked.isEmpty());
    }
}

// A sender played by the test, written out from the protocol: it can send
// any greeting and, once the keys are set, any verdict.
struct ScriptedSender {
    IdentityKey key = IdentityKey::generate();
    EphemeralKey ephemeral;
    QByteArray nonce = QByteArray(16, 'n');

    // Binds the sender to its ephemeral key before it has seen the receiver's. Hello3 later
    // reveals the key and the nonce, and the receiver can then hash the two again and compare.
    QByteArray commit() const { return TransferCrypto::sha256({ephemeral.publicKey(), nonce}); }
    QByteArray hello1(qint64 v = kGreetingVersion) const
    {
        return Hello1{v, "Scripted", key.publicKey(), commit()}.json();
    }
    QByteArray hello3(const Hello2& hello2) const
    {
        // Signs its own eph followed by the receiver's, so the signature holds for this one
        // session. The replay test at the end depends on that.
        return Hello3{ephemeral.publicKey(), nonce, key.sign(ephemeral.publicKey() + hello2.eph)}.json();
    }
    // Greets properly, sets the keys as a sender does, and gives the long
    // code.
    QCoro::Task<QString> greet(TransferChannel& channel) const
    {
        // The order is fixed by what each message needs: Hello3 signs the eph that arrives in
        // Hello2, and the keys need that eph too. The three greetings go out before any key is
        // set.
        co_await channel.send(Kind::hello1, hello1());
        const QByteArray payload = co_await channel.expect(Kind::hello2);
        const Hello2 hello2 = *Hello2::fromJson(payload);
        co_await channel.send(Kind::hello3, hello3(hello2));
        const QByteArray shared = *ephemeral.agree(hello2.eph);
        // The sender sends with the forward key and receives with the backward key; a receiver
        // holds the same two the other way round.
        channel.setSendKey(TransferCrypto::hkdfSha256(shared, commit(), Labels::kForward));
        channel.setReceiveKey(TransferCrypto::hkdfSha256(shared, commit(), Labels::kBackward));
        // Sender before receiver, first the two identity keys and then the two ephemeral ones.
        // Both sides must hash them in this order to reach the same code, which verdictTag() takes
        // in a row below.
        co_return TransferChannel::handshakeDigest({key.publicKey(), hello2.id, ephemeral.publicKey(), hello2.eph}, false);
    }
};

TEST(TransferHandshake, TheReceiverRefusesEveryFaultyGreeting)
{
    using Script = std::function<QCoro::Task<>(TransferChannel&, FrameTransport&, const ScriptedSender&)>;
    struct Case {
        const char* name;
        Script script;
        std::optional<Failure> failure; // none: the handshake succeeds
        // Rows that leave this empty take the path without tags, where a verdict is judged by its
        // first byte.
        std::optional<QByteArray> secret = {};
    };
    const QByteArray secret(32, 's');
    const auto sendOnly = [](QByteArray json) {
        // Holds the JSON by value, so the text lives as long as the script itself and not just as
        // long as the call that made it.
        return [json](TransferChannel& peer, FrameTransport&, const ScriptedSender&) -> QCoro::Task<> {
            co_await peer.send(Kind::hello1, json);
        };
    };
    // Supplies a real id and commit for the greetings written by hand. The sender that plays a row
    // has other keys, which does not matter because these greetings must be refused while they are
    // being parsed.
    const ScriptedSender sample;
    const QByteArray id = sample.key.publicKey().toBase64();
    const QByteArray commit = sample.commit().toBase64();
    // The parser has to be strict in the first few rows. A version of 2.5 would become the
    // accepted 2 if it were cut to a whole number, and "n*t" has a character outside Base64 that a
    // lenient decoder would skip.
    const Case cases[] = {
        {"version 1", [](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             co_await peer.send(Kind::hello1, me.hello1(1));
         },
         Failure::protocolError("version 1")},
        {"without its commit", sendOnly("{\"v\":2,\"name\":\"S\",\"id\":\"" + id + "\"}"), kUnreadable},
        {"a commit that is not Base64", sendOnly("{\"v\":2,\"name\":\"S\",\"id\":\"" + id + "\",\"commit\":\"n*t\"}"),
         kUnreadable},
        {"a version that is not whole",
         sendOnly("{\"v\":2.5,\"name\":\"S\",\"id\":\"" + id + "\",\"commit\":\"" + commit + "\"}"), kUnreadable},
        {"an extra key, then a close after Hello2",
         [](TransferChannel& peer, FrameTransport& own, const ScriptedSender& me) -> QCoro::Task<> {
             QByteArray json = me.hello1();
             // Position 1 is just behind the opening brace, so the extra key becomes the first
             // member and the JSON stays valid.
             json.insert(1, "\"colour\":\"red\",");
             co_await peer.send(Kind::hello1, json);
             // Receiving a Hello2 proves that the unknown key was ignored. The close that follows
             // must then be reported as closed(), not as a faulty greeting.
             co_await peer.expect(Kind::hello2);
             own.close();
         },
         Failure::closed()},
        {"a Hello3 off the commit, properly signed",
         [](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             co_await peer.send(Kind::hello1, me.hello1());
             const QByteArray payload = co_await peer.expect(Kind::hello2);
             const Hello2 hello2 = *Hello2::fromJson(payload);
             const EphemeralKey other;
             // The signature and the nonce are both proper, but Hello1 committed to
             // `me.ephemeral`. Hashing the other key with the nonce gives a different commit, and
             // that alone must cause the refusal.
             const QByteArray hello3 = Hello3{other.publicKey(), me.nonce, me.key.sign(other.publicKey() + hello2.eph)}.json();
             co_await peer.send(Kind::hello3, hello3);
         },
         kBadKey},
        {"a Hello3 signed over its eph alone",
         [](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             co_await peer.send(Kind::hello1, me.hello1());
             co_await peer.expect(Kind::hello2);
             const QByteArray eph = me.ephemeral.publicKey();
             // The eph matches the commit here, so what is wrong is the signature, which leaves
             // out the receiver's eph.
             const QByteArray hello3 = Hello3{eph, me.nonce, me.key.sign(eph)}.json();
             co_await peer.send(Kind::hello3, hello3);
         },
         kBadKey},
        {"an all-zero eph, committed and signed",
         [](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             const QByteArray zeros(32, '\0');
             const QByteArray commit = TransferCrypto::sha256({zeros, me.nonce});
             const QByteArray hello1 = Hello1{2, "S", me.key.publicKey(), commit}.json();
             co_await peer.send(Kind::hello1, hello1);
             const QByteArray payload = co_await peer.expect(Kind::hello2);
             const Hello2 hello2 = *Hello2::fromJson(payload);
             const QByteArray hello3 = Hello3{zeros, me.nonce, me.key.sign(zeros + hello2.eph)}.json();
             co_await peer.send(Kind::hello3, hello3);
         },
         kBadKey},
        {"a verdict of two bytes starting with 1 is yes",
         [](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             co_await me.greet(peer);
             // The length is given because a plain C string would stop at the zero and yield one
             // byte. Just the first byte decides, so 1 followed by 0 is still a yes.
             co_await peer.send(Kind::verdict, QByteArray("\1\0", 2));
             co_await peer.expect(Kind::verdict);
         },
         std::nullopt},
        {"an empty verdict is no",
         [](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             co_await me.greet(peer);
             co_await peer.send(Kind::verdict, {});
             // Takes the receiver's own verdict off the connection; otherwise the read after the
             // script would return that verdict instead of finding the end closed.
             co_await peer.expect(Kind::verdict);
         },
         Failure::codeMismatch()},
        {"the right tag is accepted",
         [secret](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             const QString code = co_await me.greet(peer);
             // The tag is made with the sender's role word, since the receiver checks what it gets
             // against the sender's role and not its own.
             co_await peer.send(Kind::verdict, verdictTag(Labels::kSenderRole, code, secret));
             co_await peer.expect(Kind::verdict);
         },
         std::nullopt, secret},
        {"the receiver's own tag sent back",
         [](TransferChannel& peer, FrameTransport&, const ScriptedSender& me) -> QCoro::Task<> {
             co_await me.greet(peer);
             // The receiver sends its tag without waiting for the sender's, so a script can read
             // it first. Sent back, it has the right code and secret but the wrong role word, and
             // must be refused.
             const QByteArray own = co_await peer.expect(Kind::verdict);
             co_await peer.send(Kind::verdict, own);
         },
         Failure::codeMismatch(), secret},
    };
    const Me ben = someone("Ben");
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        test::TransportPair pair = test::connectedPair();
        TransferChannel client(*pair.client), server(*pair.server);
        Hooks hooks;
        // Rows without a secret would otherwise stop at the code question; a known sender lets the
        // verdict alone decide.
        hooks.known = [](const QString&, const QByteArray&) { return true; };
        auto receiver = settled(greetAsReceiver(server, ben, hooks.isKnown(), hooks.askCode(), tried.secret), *pair.server);
        const ScriptedSender scripted;
        runTask(quietly(tried.script(client, *pair.client, scripted)));
        // A receiver that succeeds keeps its connection open, so there is no closed end to look
        // for in those rows.
        if (tried.failure) {
            // Nothing follows the refusal: the next read finds the end closed.
            EXPECT_THROW(runTask(pair.client->readFrame()), Failure);
            pair.client->close();
        }
        const Ending ending = runTask(std::move(receiver));
        if (tried.failure)
            EXPECT_TRUE(endedWith(ending, *tried.failure))
                << (ending.failure ? ending.failure->message().toStdString() : "succeeded");
        else
            EXPECT_EQ(ending.peer, (Peer{"Scripted", scripted.key.publicKey()}))
                << (ending.failure ? ending.failure->message().toStdString() : "");
        // Expected of the succeeding rows too, where the sender is either known or proved by its
        // tag.
        EXPECT_TRUE(hooks.asked.isEmpty());
    }
}

// Keeps a handshake's ending once it has one.
QCoro::Task<> keep(QCoro::Task<Ending> task, std::optional<Ending>& ending)
{
    // The outer variable is written after the handshake has ended, so a test can poll has_value()
    // without awaiting the task. That variable must outlive the task.
    Ending ended = co_await task;
    ending = std::move(ended);
}

// The receiver's user compares the codes while the sender, played by the
// test, says no, cancels or goes: the handshake ends at once, unanswered,
// and the answer given afterwards sends nothing.
TEST(TransferHandshake, ThePeersNoOrEndDuringTheQuestionEndsItUnanswered)
{
    using Script = std::function<QCoro::Task<>(TransferChannel&, FrameTransport&)>;
    struct Case {
        const char* name;
        Script script;
        Failure failure;
    };
    const Case cases[] = {
        {"a 0 verdict",
         [](TransferChannel& peer, FrameTransport&) -> QCoro::Task<> {
             const QByteArray no(1, '\0');
             // The receiver's user has not answered yet, so this no is reported as declined() and
             // not as a mismatch of codes.
             co_await peer.send(Kind::verdict, no);
         },
         Failure::declined()},
        {"a cancel",
         [](TransferChannel& peer, FrameTransport&) -> QCoro::Task<> {
             const QByteArray none;
             co_await peer.send(Kind::cancel, none);
         },
         Failure::cancelled()},
        {"a close",
         [](TransferChannel&, FrameTransport& own) -> QCoro::Task<> {
             own.close();
             co_return;
         },
         Failure::closed()},
    };
    const Me ben = someone("Ben");
    const auto never = [](const QString&, const QByteArray&) { return false; };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        test::TransportPair pair = test::connectedPair();
        TransferChannel client(*pair.client), server(*pair.server);
        // Declared before `receiver`, because the hook it hands out points back to it while the
        // question is open.
        HeldQuestion held;
        std::optional<Ending> ending;
        auto receiver = keep(settled(greetAsReceiver(server, ben, never, held.askCode(), {}), *pair.server), ending);
        const ScriptedSender scripted;
        runTask(scripted.greet(client));
        // The script may start only when the question is open. A message that came earlier would
        // test a different path, in which the user might not be asked.
        ASSERT_TRUE(test::waitUntil([&] { return held.asked == 1; }));
        runTask(quietly(tried.script(client, *pair.client)));
        // Noted now and checked later, so that the question is answered in either case and a
        // handshake that did wait for its user can still end.
        const bool unanswered = test::waitUntil([&] { return ending.has_value(); });
        // A late yes to a handshake that should be over; the checks below make sure that it
        // changes neither the ending nor what the peer receives.
        held.answer(true);
        ASSERT_TRUE(test::waitUntil([&] { return ending.has_value(); }));
        EXPECT_TRUE(unanswered) << "the handshake waited for its user";
        EXPECT_TRUE(endedWith(*ending, tried.failure))
            << (ending->failure ? ending->failure->message().toStdString() : "succeeded");
        EXPECT_EQ(held.asked, 1);
        // No verdict follows: the next read finds the end closed.
        EXPECT_THROW(runTask(pair.client->readFrame()), Failure);
    }
}

// Forwards to a transport, keeps every frame sent through it and counts
// the frames read.
class Recording : public FrameTransport {
public:
    explicit Recording(FrameTransport& inner) : inner_(inner) {}
    QCoro::Task<> start() override { return inner_.start(); }
    QCoro::Task<> sendFrame(QByteArray frame) override
    {
        // Kept before it is forwarded, so a frame counts as sent even if the transport then fails
        // to send it. These are the frames as the channel handed them over.
        sent.append(frame);
        return inner_.sendFrame(std::move(frame));
    }
    QCoro::Task<QByteArray> readFrame() override
    {
        // Counted when the read is asked for, not when a frame arrives, so a read that is still
        // waiting or that fails is included.
        ++reads;
        return inner_.readFrame();
    }
    void close() override { inner_.close(); }

    QList<QByteArray> sent;
    int reads = 0;

private:
    // Not owned: the transport has to outlive its recorder.
    FrameTransport& inner_;
};

TEST(TransferHandshake, ASessionReplayedToANewReceiverEndsInBadKeyBeforeTheOffer)
{
    const Me ann = someone("Ann"), ben = someone("Ben");
    const auto always = [](const QString&, const QByteArray&) { return true; };
    Hooks annHooks, benHooks;
    annHooks.known = always;
    benHooks.known = always;

    // The session an eavesdropper records: greetings, verdict and an offer.
    test::TransportPair first = test::connectedPair();
    // Wraps the sender's end alone, so the list holds what Ann sent and leaves out Ben's Hello2.
    Recording recorded(*first.client);
    {
        TransferChannel client(recorded), server(*first.server);
        auto sender = settled(greetAsSender(client, ann, annHooks.isKnown(), annHooks.askCode(), {}), recorded);
        auto receiver = settled(greetAsReceiver(server, ben, benHooks.isKnown(), benHooks.askCode(), {}), *first.server);
        ASSERT_TRUE(runTask(std::move(sender)).peer);
        ASSERT_TRUE(runTask(std::move(receiver)).peer);
        runTask(client.send(Kind::offer, "{\"files\":[]}"));
        EXPECT_EQ(runTask(server.expect(Kind::offer)), "{\"files\":[]}");
    }
    ASSERT_EQ(recorded.sent.size(), 4); // hello1, hello3, verdict, offer

    test::TransportPair second = test::connectedPair();
    Recording watched(*second.server);
    TransferChannel server(watched);
    // Ben has the same identity key as in the recorded session and still knows Ann, so the new
    // ephemeral key is what must tell the two sessions apart.
    auto receiver = settled(greetAsReceiver(server, ben, benHooks.isKnown(), benHooks.askCode(), {}), watched);
    // Sent through the bare transport, without a channel: whoever replays has the recorded frames
    // but none of the keys.
    runTask(second.client->sendFrame(recorded.sent[0]));
    const QByteArray hello2 = runTask(second.client->readFrame());
    // The kind is the first byte of a frame, and it can be read here because no keys are set yet
    // at Hello2.
    EXPECT_EQ(hello2[0], char(Kind::hello2));
    // The receiver may close its end while the later frames are on their
    // way; what it read is counted below.
    for (qsizetype index = 1; index < recorded.sent.size(); ++index)
        runTask(quietly(second.client->sendFrame(recorded.sent[index])));
    // The receiver refuses the replayed Hello3, whose signature covers the
    // earlier session's eph ...
    const Ending ending = runTask(std::move(receiver));
    EXPECT_TRUE(endedWith(ending, kBadKey)) << (ending.failure ? ending.failure->message().toStdString() : "succeeded");
    // ... reads nothing after it, neither the verdict nor the offer ...
    EXPECT_EQ(watched.reads, 2);
    // The single frame is the Hello2 read above.
    EXPECT_EQ(watched.sent.size(), 1);
    // ... and sends nothing more: its end is closed without a verdict.
    EXPECT_THROW(runTask(second.client->readFrame()), Failure);
}

} // namespace
} // namespace tarnwick::DirectTransfer
