/*
 * Checks RelayTransport over real local sockets, mostly against a relay program that a test
 * starts, sometimes with a switch that makes it misbehave. Two transports built from one code meet
 * in one room: their starts end together, then frames sent by one are read by the other.
 * Operations that wait on each other are run side by side through track() and leave their result
 * in an Ending, while waitUntil turns the event loop. Time limits run on a manual clock, so a test
 * expires a wait by advancing it. The relay's output lines, such as "open" and "closed", tell a
 * test how far the other end has got.
 */
#include "support/RelayProgram.h"
#include "TransferLoopback.h"

#include "remote/transfers/PairingCode.h"
#include "remote/transfers/RelaySocketUrl.h"
#include "remote/transfers/RelayTransport.h"
#include "remote/transfers/TransferFailure.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer {
namespace {

using namespace std::chrono_literals;
using test::RelayProgram;
using test::waitUntil;
using tarnwick::test::ManualClock;
using tarnwick::test::runTask;

// How one awaited operation ended, for operations that run side by side.
struct Ending {
    // Set last, after the failure or the bytes, so a test that waited for it can read the other
    // two.
    bool done = false;
    std::optional<Failure> failure;
    QByteArray bytes;
};

// The task runs at once up to its first wait and goes on after the caller drops it. It writes
// through the reference, so the Ending has to live until `done` is set. Only a Failure is caught;
// anything else would leave `done` false.
QCoro::Task<> track(QCoro::Task<> task, Ending& ending)
{
    try {
        co_await task;
    } catch (const Failure& failure) {
        ending.failure = failure;
    }
    ending.done = true;
}

// The same for a read; on a failure `bytes` stays empty.
QCoro::Task<> track(QCoro::Task<QByteArray> task, Ending& ending)
{
    try {
        ending.bytes = co_await task;
    } catch (const Failure& failure) {
        ending.failure = failure;
    }
    ending.done = true;
}

// The room is derived from the code alone, so clients given the same code get the same address.
QUrl roomOf(const RelayProgram& relay, const QString& code)
{
    return relayRoomURL(relay.url(), relayRoomID(code));
}

// Sixteen symbols without the hyphens.
const QString kCode = QStringLiteral("ABCDEFGHJKMNPQRS");

class RelayServer : public testing::Test {
protected:
    // The wait is measured on the fixture's clock: 180 seconds pass only when a test advances it.
    std::unique_ptr<RelayTransport> client(RelayProgram& relay, std::chrono::seconds wait = 180s,
                                           const QString& code = kCode)
    {
        return std::make_unique<RelayTransport>(roomOf(relay, code), wait, clock);
    }

    // Starts both and waits for both starts to end.
    void startBoth(RelayTransport& one, RelayTransport& two)
    {
        Ending first;
        Ending second;
        // A start ends only when the partner is in the room too, so awaiting the first before
        // beginning the second would never finish.
        track(one.start(), first);
        track(two.start(), second);
        ASSERT_TRUE(waitUntil([&] { return first.done && second.done; }));
        ASSERT_FALSE(first.failure) << first.failure->message().toStdString();
        ASSERT_FALSE(second.failure) << second.failure->message().toStdString();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(RelayServer, FramesPassUnchangedAndInOrderBothWays)
{
    RelayProgram relay;
    auto one = client(relay);
    auto two = client(relay);
    startBoth(*one, *two);
    QList<QByteArray> frames;
    // Sizes jump about and the number at the end tells frames apart: index 1 gives 7920 times 'b'
    // and then "1"; index 38 wraps round, 300922 % 300000 + 1 = 923 times 'm' and then "38".
    for (int index = 0; index < 40; ++index)
        frames.append(QByteArray(1 + index * 7919 % 300'000, char('a' + index % 26)) + QByteArray::number(index));
    // All forty are sent before the first is read, so they have to queue on the way and keep their
    // order.
    for (const QByteArray& frame : frames)
        runTask(one->sendFrame(frame));
    for (const QByteArray& frame : frames)
        ASSERT_EQ(runTask(two->readFrame()), frame);
    runTask(two->sendFrame("back"));
    EXPECT_EQ(runTask(one->readFrame()), QByteArray("back"));
}

TEST_F(RelayServer, AThirdClientIsRefusedWithTheRelaysSentence)
{
    RelayProgram relay;
    auto one = client(relay);
    auto two = client(relay);
    startBoth(*one, *two);
    auto third = client(relay);
    try {
        runTask(third->start());
        FAIL() << "the third client got in";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Case::protocolError);
        EXPECT_EQ(failure.detail(), QStringLiteral("This room already has two computers in it."));
    }
    // The two inside go on undisturbed.
    runTask(one->sendFrame("still here"));
    EXPECT_EQ(runTask(two->readFrame()), QByteArray("still here"));
}

TEST_F(RelayServer, ARoomClosesWithEitherClientAndFormsAgainAfterwards)
{
    RelayProgram relay;
    auto one = client(relay);
    auto two = client(relay);
    startBoth(*one, *two);
    Ending read;
    // The read is already waiting when the partner leaves, so it must be ended by the close and
    // not by a later call.
    track(two->readFrame(), read);
    one->close();
    ASSERT_TRUE(waitUntil([&] { return read.done; }));
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(read.failure->kind(), Failure::Case::closed);
    // Both old connections are gone from the relay before the next pair comes to the same room;
    // one still inside would take a place.
    ASSERT_TRUE(relay.waitFor(QStringLiteral("closed"), 2));
    EXPECT_TRUE(relay.lines().contains(QStringLiteral("closed 1001"))) << relay.lines().join(u',').toStdString();

    auto again = client(relay);
    auto other = client(relay);
    startBoth(*again, *other);
    runTask(again->sendFrame("second room"));
    EXPECT_EQ(runTask(other->readFrame()), QByteArray("second room"));
}

TEST_F(RelayServer, DifferentCodesMeetNobody)
{
    RelayProgram relay;
    auto one = client(relay);
    // Only the last symbol differs, T for S.
    auto wrong = client(relay, 180s, QStringLiteral("ABCDEFGHJKMNPQRT"));
    Ending first;
    Ending second;
    track(one->start(), first);
    track(wrong->start(), second);
    ASSERT_TRUE(relay.waitFor(QStringLiteral("open"), 2));
    clock->advance(179s);
    // Running out of time is the pass here. The clock stands one second short of the limit, and
    // the second advance reaches 180 exactly.
    EXPECT_FALSE(waitUntil([&] { return first.done || second.done; })) << "nothing may end before the limit";
    EXPECT_FALSE(first.done);
    EXPECT_FALSE(second.done);
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return first.done && second.done; }));
    EXPECT_EQ(second.failure, Failure::expired());
    EXPECT_EQ(relay.count(QStringLiteral("ready")), 0);
}

TEST_F(RelayServer, NeverReadyExpiresAtTheLimitAndClosesGoingAway)
{
    RelayProgram relay({QStringLiteral("--never-ready")});
    auto one = client(relay, 180s);
    // The longer wait keeps this client in the room when the first expires at 180 seconds, so the
    // first "closed" line belongs to the other one.
    auto two = client(relay, 1800s);
    Ending started;
    Ending other;
    track(one->start(), started);
    track(two->start(), other);
    ASSERT_TRUE(relay.waitFor(QStringLiteral("open"), 2));
    clock->advance(179s);
    EXPECT_FALSE(waitUntil([&] { return started.done; }));
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return started.done; }));
    EXPECT_EQ(started.failure, Failure::expired());
    ASSERT_TRUE(relay.waitFor(QStringLiteral("closed"), 1));
    EXPECT_EQ(relay.lines().filter(QStringLiteral("closed")).first(), QStringLiteral("closed 1001"));
    two->close();
    ASSERT_TRUE(waitUntil([&] { return other.done; }));
    // Ended by its own close and far from its limit, so it reports closed, not expired.
    EXPECT_EQ(other.failure, Failure::closed());
}

TEST_F(RelayServer, ARelayThatClosesAtOnceIsClosedNotExpired)
{
    RelayProgram relay({QStringLiteral("--close-at-once")});
    auto one = client(relay);
    Ending started;
    track(one->start(), started);
    ASSERT_TRUE(waitUntil([&] { return started.done; }));
    // The clock has not moved yet, so this end cannot come from the time limit.
    EXPECT_EQ(started.failure, Failure::closed());
    // Moving the clock past the limit afterwards changes nothing.
    clock->advance(181s);
    EXPECT_EQ(started.failure, Failure::closed());
}

TEST_F(RelayServer, NoRelayListeningIsClosed)
{
    QTcpServer unused;
    // Port 0 lets the system pick a free port; once the server is closed again, nobody listens
    // there.
    unused.listen(QHostAddress::LocalHost, 0);
    const quint16 port = unused.serverPort();
    unused.close();
    RelayTransport one(QUrl(QStringLiteral("ws://127.0.0.1:%1/room/%2").arg(port).arg(relayRoomID(kCode))), 180s, clock);
    Ending started;
    track(one.start(), started);
    ASSERT_TRUE(waitUntil([&] { return started.done; }));
    EXPECT_EQ(started.failure, Failure::closed());
}

TEST_F(RelayServer, ABinaryMessageBeforeReadyIsDropped)
{
    RelayProgram relay({QStringLiteral("--binary-before-ready")});
    auto one = client(relay);
    auto two = client(relay);
    startBoth(*one, *two);
    runTask(one->sendFrame("first frame"));
    // Had the early message been kept, this first read would return it instead.
    EXPECT_EQ(runTask(two->readFrame()), QByteArray("first frame"));
}

TEST_F(RelayServer, ATextAfterReadyIsSkippedByTheRead)
{
    RelayProgram relay({QStringLiteral("--text-after-ready")});
    auto one = client(relay);
    auto two = client(relay);
    startBoth(*one, *two);
    runTask(one->sendFrame("after the note"));
    EXPECT_EQ(runTask(two->readFrame()), QByteArray("after the note"));
}

TEST_F(RelayServer, AComplaintIsReportedWithoutControlsAndCut)
{
    // Ten thousand characters, with tabs, line breaks and a terminal escape
    // near the start, where they would otherwise reach the sentence.
    const QString sent = QStringLiteral("Relay\tis\nfull\x1b[0m\x7f") + QString(10'000, u'z');
    RelayProgram relay({QStringLiteral("--complain"), sent});
    auto one = client(relay);
    try {
        runTask(one->start());
        FAIL() << "started";
    } catch (const Failure& failure) {
        // The tab, line break, escape and delete go, but the printable "[0m" stays: 14 characters,
        // then 186 of 'z'. Cutting to 200 before cleaning would leave only 196.
        const QString expected = QStringLiteral("Relayisfull[0m") + QString(200 - 14, u'z');
        EXPECT_EQ(failure.kind(), Failure::Case::protocolError);
        EXPECT_EQ(failure.detail(), expected);
        EXPECT_TRUE(failure.message().contains(expected)) << failure.message().toStdString();
    }
}

TEST_F(RelayServer, AMessageOverOneMebibyteClosesTheConnection)
{
    RelayProgram relay({QStringLiteral("--oversize")});
    auto one = client(relay);
    auto two = client(relay);
    startBoth(*one, *two);
    Ending read;
    track(one->readFrame(), read);
    ASSERT_TRUE(waitUntil([&] { return read.done; }));
    EXPECT_EQ(read.failure, Failure::closed());
}

TEST_F(RelayServer, ARelayMessageOfOneMebibyteStillPasses)
{
    RelayProgram relay;
    auto one = client(relay);
    auto two = client(relay);
    startBoth(*one, *two);
    // Exactly the largest size allowed, the counterpart to the oversize test above.
    const QByteArray largest(RelayTransport::kLargestMessage, 'q');
    runTask(one->sendFrame(largest));
    EXPECT_EQ(runTask(two->readFrame()), largest);
}

// A server that answers every web-socket request with a redirect to the
// real relay: the client must not follow it there.
TEST_F(RelayServer, ARedirectIsNotFollowed)
{
    RelayProgram relay;
    QTcpServer redirecting;
    ASSERT_TRUE(redirecting.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&redirecting, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = redirecting.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &relay] {
            socket->readAll();
            // The target is the very room where the partner waits, so a client that followed would
            // complete the pair and its start would succeed.
            const QByteArray target = roomOf(relay, kCode).toString().toUtf8();
            socket->write("HTTP/1.1 301 Moved Permanently\r\nLocation: " + target
                          + "\r\nContent-Length: 0\r\n\r\n");
            socket->flush();
        });
    });
    auto partner = client(relay);
    Ending waiting;
    track(partner->start(), waiting);
    ASSERT_TRUE(relay.waitFor(QStringLiteral("open"), 1));
    RelayTransport redirected(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/room/%2").arg(redirecting.serverPort()).arg(relayRoomID(kCode))), 180s,
        clock);
    Ending started;
    track(redirected.start(), started);
    ASSERT_TRUE(waitUntil([&] { return started.done; }));
    EXPECT_EQ(started.failure, Failure::closed());
    // The one connection is the partner's; a followed redirect would make it two and end the
    // partner's wait.
    EXPECT_EQ(relay.count(QStringLiteral("open")), 1);
    EXPECT_FALSE(waiting.done);
    partner->close();
    // Lets the partner's start finish while `waiting` still exists, as track() writes to it.
    waitUntil([&] { return waiting.done; });
}

} // namespace
} // namespace tarnwick::DirectTransfer
