/*
 * Drives a real sender over a local connection and plays its receiver. start() launches
 * sendFiles() as a coroutine and does the receiver's half of the handshake; answer() and send()
 * then write to the sender, while next() and ending() turn the event loop until a message or the
 * result is there. settle() stores that result in ending_, whose done flag ending() and the
 * destructor poll.
 */
#include "SendLoopback.h"

#include "remote/transfers/IdentityKey.h"
#include "support/RunTask.h"

#include <utility>

namespace tarnwick::DirectTransfer::test {

using tarnwick::test::runTask;

namespace {

QCoro::Task<> settle(QCoro::Task<Peer> task, SendEnding& ending)
{
    try {
        Peer peer = co_await task;
        ending.peer = std::move(peer);
    } catch (const Failure& failure) {
        ending.failure = failure;
    }
    // Set last and after either outcome, so a waiter that sees it can read peer or failure.
    ending.done = true;
}

bool known(const QString&, const QByteArray&)
{
    return true;
}

QCoro::Task<bool> neverAsked(QString, QString, QByteArray)
{
    co_return false;
}

} // namespace

SendHarness::SendHarness() : pair(connectedPair(clock)) {}

SendHarness::~SendHarness()
{
    pair.client->close();
    pair.server->close();
    if (running_ && !ending_.done) {
        // settle() holds a reference to ending_, so the coroutine should finish before the members
        // go. The cancel is set before the clock moves, because a sleeper that wakes must already
        // find it.
        control.setCancelled(true);
        clock->advance(std::chrono::seconds(10));
        waitUntil([&] { return ending_.done; });
    }
}

const Me& SendHarness::receiverMe()
{
    static const Me me{QStringLiteral("Receiver"), IdentityKey::generate()};
    return me;
}

Offer SendHarness::start(const QList<QByteArray>& files)
{
    static const Me me{QStringLiteral("Sender"), IdentityKey::generate()};
    const ProgressHook progress = [this](const Progress& report) { reports.append(report); };
    // The task starts running at once and suspends when it has to wait, so the receiver's greeting
    // can follow on the same event loop. It is kept in running_ because the send goes on after
    // this call returns.
    running_.emplace(settle(sendFiles(files, sender_, me, known, neverAsked, progress, control, std::nullopt, clock),
                            ending_));
    runTask(greetAsReceiver(receiver, receiverMe(), known, neverAsked, std::nullopt));
    const std::optional<Offer> offer = offerFromJson(expectNext(Kind::offer));
    EXPECT_TRUE(offer);
    return offer.value_or(Offer{});
}

void SendHarness::answer(const Answer& answer)
{
    send(Kind::answer, answerJson(answer));
}

void SendHarness::send(Kind kind, const QByteArray& payload)
{
    runTask(receiver.send(kind, payload));
}

namespace {

QCoro::Task<> nextInto(TransferChannel& channel, std::optional<TransferChannel::Message>& message, bool& done)
{
    try {
        message = co_await channel.receive();
    } catch (const Failure&) {
    }
    // A failed read ends the wait too, with the message left empty.
    done = true;
}

} // namespace

std::optional<TransferChannel::Message> SendHarness::next(bool moveClock)
{
    std::optional<TransferChannel::Message> message;
    bool done = false;
    auto reading = nextInto(receiver, message, done);
    // A sender waiting for an answer to its done polls on the clock. A
    // sleeper resumes from the event loop, so the clock moves only after a
    // turn of it.
    bool turned = false;
    EXPECT_TRUE(waitUntil([&] {
        // exchange() gives the old value: false at the first check, true from the second on, so
        // the first check never moves the clock.
        if (!done && moveClock && std::exchange(turned, true))
            clock->advance(std::chrono::milliseconds(20));
        return done;
    })) << "nothing came from the sender";
    return message;
}

QByteArray SendHarness::expectNext(Kind kind, bool moveClock)
{
    const std::optional<TransferChannel::Message> message = next(moveClock);
    if (!message) {
        ADD_FAILURE() << "no message, expected " << TransferChannel::nameOf(kind).toStdString();
        return {};
    }
    EXPECT_EQ(message->kind, kind) << TransferChannel::nameOf(message->kind).toStdString();
    return message->payload;
}

const SendEnding& SendHarness::ending()
{
    // The sender polls for the acknowledgement on the clock: it moves on
    // while the test waits, one poll between two turns of the event loop.
    bool turned = false;
    EXPECT_TRUE(waitUntil([&] {
        if (!ending_.done && std::exchange(turned, true))
            clock->advance(std::chrono::milliseconds(20));
        return ending_.done;
    })) << "the sender did not end";
    return ending_;
}

ChunkFields chunkFields(const QByteArray& payload)
{
    const auto fields = readFields(payload, {1, 4, 8});
    if (!fields)
        return {};
    // The header takes 1 + 4 + 8 = 13 bytes and the rest is data: a payload of 18 bytes gives a
    // length of 5.
    return {(*fields)[0], (*fields)[1], (*fields)[2], payload.size() - 13};
}

} // namespace tarnwick::DirectTransfer::test
