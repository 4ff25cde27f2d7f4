#include "TransferLoopback.h"

#include "remote/transfers/TransferFailure.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace tarnwick::DirectTransfer {
namespace {

using test::connectedPair;
using test::Listener;
using test::waitUntil;
using tarnwick::test::runTask;

Failure failureOf(QCoro::Task<QByteArray> task)
{
    try {
        runTask(std::move(task));
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return Failure::declined();
}

Failure failureOf(QCoro::Task<> task)
{
    try {
        runTask(std::move(task));
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return Failure::declined();
}

// A peer that writes bytes by hand to a transport's server end.
struct RawPeer {
    Listener listener;
    QTcpSocket socket;
    std::unique_ptr<TcpTransport> transport;

    RawPeer()
    {
        socket.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        transport = std::make_unique<TcpTransport>(listener.next());
        runTask(transport->start());
    }
    void write(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
};

TEST(TcpTransport, FramesArriveWholeAndInOrderBothWays)
{
    const test::LogWatch log;
    test::TransportPair pair = connectedPair();
    const QList<QByteArray> frames = {QByteArray(1, 'a'), QByteArray(262'144 + 13, 'b'),
                                      QByteArray(int(TcpTransport::kLongestFrame), 'c'), QByteArray("\0\1\2", 3)};
    for (const QByteArray& frame : frames)
        runTask(pair.client->sendFrame(frame));
    for (const QByteArray& frame : frames)
        EXPECT_EQ(runTask(pair.server->readFrame()), frame);
    runTask(pair.server->sendFrame("back"));
    EXPECT_EQ(runTask(pair.client->readFrame()), "back");
    EXPECT_EQ(pair.client->chunkSize(), 262'144);
    EXPECT_TRUE(log.has("tcp connecting"));
    EXPECT_TRUE(log.has("tcp ready"));
}

// What one batched read may take: every frame already here, in order,
// however the reads cut the stream.
QList<QByteArray> readAll(TcpTransport& transport, qsizetype count)
{
    QList<QByteArray> frames;
    while (frames.size() < count) {
        const QList<QByteArray> read = runTask(transport.readFrames());
        EXPECT_FALSE(read.isEmpty());
        if (read.isEmpty())
            break;
        frames.append(read);
    }
    return frames;
}

TEST(TcpTransport, FramesSentTogetherArriveWholeAndInOrderWhicheverWayTheyAreRead)
{
    test::TransportPair pair = connectedPair();
    QList<QByteArray> frames;
    for (int index = 0; index < 300; ++index)
        frames.append(QByteArray(1 + (index * 397) % 4000, char(index)));
    frames.append(QByteArray(int(TcpTransport::kLongestFrame), 'c'));
    frames.append("last");
    runTask(pair.client->sendFrames(frames));
    EXPECT_EQ(readAll(*pair.server, frames.size()), frames);
    runTask(pair.client->sendFrames(frames));
    for (const QByteArray& frame : std::as_const(frames))
        EXPECT_EQ(runTask(pair.server->readFrame()), frame);
}

// A frame made with room before it takes a length there without moving.
TEST(TcpTransport, AFrameMadeWithRoomTakesALengthInFrontInPlace)
{
    for (const qsizetype size : {qsizetype(1), qsizetype(16 * 1024), qsizetype(262'144 + 29)}) {
        QByteArray frame = FrameTransport::newFrame(size);
        ASSERT_EQ(frame.size(), size);
        std::memset(frame.data(), 'f', size_t(size));
        const char* const start = frame.constData();
        frame.prepend("\0\0\0\1", 4);
        EXPECT_EQ(frame.constData(), start - 4);
        EXPECT_EQ(frame.sliced(4), QByteArray(size, 'f'));
    }
}

// Reads a batch into `into`; whether each frame was the reader's alone as
// the read returned, where the channel starts opening it in place.
QCoro::Task<bool> readUnshared(TcpTransport& transport, QList<QByteArray>& into)
{
    QList<QByteArray> read = co_await transport.readFrames();
    const bool unshared = std::all_of(read.begin(), read.end(), [](QByteArray& frame) { return frame.isDetached(); });
    into.append(std::move(read));
    co_return unshared;
}

// Frames of every shape go out and arrive as they were sent; a frame the
// caller still shares is left as it was, and what a read hands over is the
// reader's alone, so writing to it copies nothing.
TEST(TcpTransport, FramesWithAndWithoutRoomArriveAsSentAndUnshared)
{
    test::TransportPair pair = connectedPair();
    const auto filled = [](QByteArray frame, char byte) {
        std::memset(frame.data(), byte, size_t(frame.size()));
        return frame;
    };
    const QList<QByteArray> shapes = {
        filled(FrameTransport::newFrame(3), 'a'),
        filled(FrameTransport::newFrame(262'144 + 29), 'b'),
        QByteArray(262'144 + 29, 'c'),               // no room before it
        filled(FrameTransport::newFrame(16 * 1024 - 1), 'd'),
        filled(FrameTransport::newFrame(16 * 1024), 'e'),
        QByteArray("tiny"),
        filled(FrameTransport::newFrame(int(TcpTransport::kLongestFrame)), 'f'),
        filled(FrameTransport::newFrame(70'000), 'g'),
    };
    QList<QByteArray> frames;
    for (int round = 0; round < 3; ++round)
        frames.append(shapes);
    // The caller keeps copies: the transport must not write into them.
    const QList<QByteArray> kept = frames;
    QList<QByteArray> sent;
    for (const QByteArray& frame : frames)
        sent.append(QByteArray(frame.constData(), frame.size()));
    runTask(pair.client->sendFrames(frames));
    // The transport's own frames, shared with no one.
    QList<QByteArray> owned;
    for (const QByteArray& shape : shapes) {
        QByteArray frame = FrameTransport::newFrame(shape.size());
        std::memcpy(frame.data(), shape.constData(), size_t(shape.size()));
        owned.append(std::move(frame));
    }
    runTask(pair.client->sendFrames(std::move(owned)));
    EXPECT_EQ(kept, sent);
    QList<QByteArray> received;
    while (received.size() < sent.size() + shapes.size()) {
        const qsizetype before = received.size();
        EXPECT_TRUE(runTask(readUnshared(*pair.server, received)));
        ASSERT_GT(received.size(), before);
    }
    EXPECT_EQ(received, sent + shapes);
}

// A batched read hands over the whole frames before a bad length or the
// end of the connection; the next read then fails as a single read would.
TEST(TcpTransport, ABatchedReadStopsBeforeABadLengthOrTheEndWhichTheNextReadReports)
{
    struct Case {
        QByteArray tail;
        bool close;
        Failure failure;
    };
    const Case cases[] = {
        {QByteArray::fromHex("ffffffff"), false, Failure::protocolError("frame of 4294967295 bytes")},
        {QByteArray::fromHex("00000000"), false, Failure::protocolError("frame of 0 bytes")},
        {QByteArray::fromHex("00000064") + "cut", true, Failure::closed()},
        {QByteArray(), true, Failure::closed()},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.failure.message().toStdString());
        RawPeer peer;
        peer.write(QByteArray::fromHex("00000003") + "abc" + QByteArray::fromHex("00000002") + "de" + tried.tail);
        if (tried.close)
            peer.socket.disconnectFromHost();
        EXPECT_EQ(readAll(*peer.transport, 2), (QList<QByteArray>{"abc", "de"}));
        try {
            runTask(peer.transport->readFrames());
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure, tried.failure) << failure.message().toStdString();
        }
    }
}

TEST(TcpTransport, HeaderLengthsOutsideTheBoundAreRefused)
{
    struct Case {
        QByteArray header;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {QByteArray::fromHex("00101000"), std::nullopt},
        {QByteArray::fromHex("00101001"), "frame of 1052673 bytes"},
        {QByteArray::fromHex("00000000"), "frame of 0 bytes"},
        {QByteArray::fromHex("ffffffff"), "frame of 4294967295 bytes"},
    };
    for (const Case& tried : cases) {
        RawPeer peer;
        peer.write(tried.header);
        if (!tried.refusal) {
            peer.write(QByteArray(int(TcpTransport::kLongestFrame), 'x'));
            EXPECT_EQ(runTask(peer.transport->readFrame()).size(), TcpTransport::kLongestFrame);
            continue;
        }
        const Failure failure = failureOf(peer.transport->readFrame());
        EXPECT_EQ(failure, Failure::protocolError(*tried.refusal)) << failure.message().toStdString();
    }
}

TEST(TcpTransport, APeerThatClosesMidFrameEndsTheReadWithClosed)
{
    const QByteArray partial[] = {QByteArray::fromHex("0000"), QByteArray::fromHex("00000064") + QByteArray(50, 'x')};
    for (const QByteArray& bytes : partial) {
        RawPeer peer;
        peer.write(bytes);
        peer.socket.disconnectFromHost();
        EXPECT_EQ(failureOf(peer.transport->readFrame()), Failure::closed());
        EXPECT_EQ(failureOf(peer.transport->sendFrame("late")), Failure::closed());
    }
}

TEST(TcpTransport, AFrameSentJustBeforeClosingIsStillRead)
{
    RawPeer peer;
    peer.write(QByteArray::fromHex("00000003") + "abc");
    peer.socket.disconnectFromHost();
    EXPECT_EQ(runTask(peer.transport->readFrame()), "abc");
    EXPECT_EQ(failureOf(peer.transport->readFrame()), Failure::closed());
}

// A transport closed as soon as its last frames were sent still delivers
// them, a large one still partly queued among them, before the peer sees
// the end: the last frame before a close is often a run's last word.
TEST(TcpTransport, FramesSentRightBeforeCloseReachThePeerBeforeTheEnd)
{
    const QByteArray large(int(TcpTransport::kLongestFrame), 'x');
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        test::TransportPair pair = test::connectedPair();
        // More than the kernel holds for a peer not reading yet, so some
        // of it is still queued in the transport when it closes.
        for (int frame = 0; frame < 6; ++frame)
            runTask(pair.client->sendFrame(large));
        runTask(pair.client->sendFrame("cancel"));
        pair.client->close();
        for (int frame = 0; frame < 6; ++frame)
            EXPECT_EQ(runTask(pair.server->readFrame()).size(), large.size()) << "frame " << frame;
        EXPECT_EQ(runTask(pair.server->readFrame()), "cancel");
        EXPECT_EQ(failureOf(pair.server->readFrame()), Failure::closed());
    }
}

// A listener whose queue of unaccepted connections is full: the kernel
// drops further connection attempts, so they never turn ready.
struct FullListener {
    int listening = -1;
    QList<int> fillers;
    quint16 port = 0;

    FullListener()
    {
        listening = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listening, 0);
        socklen_t length = sizeof address;
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        for (int index = 0; index < 3; ++index) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers.append(filler);
        }
        ::usleep(100'000);
    }
    ~FullListener()
    {
        for (int filler : fillers)
            ::close(filler);
        ::close(listening);
    }
};

TEST(TcpTransport, APeerThatNeverAnswersTimesOutOnTheClock)
{
    const test::LogWatch log;
    FullListener silent;
    auto clock = std::make_shared<tarnwick::test::ManualClock>();
    TcpTransport transport(QHostAddress::LocalHost, silent.port, clock);
    std::optional<Failure> failure;
    bool finished = false;
    // The closure outlives the coroutine, which reads its captures.
    auto start = [&]() -> QCoro::Task<> {
        try {
            co_await transport.start();
        } catch (const Failure& thrown) {
            failure = thrown;
        }
        finished = true;
    };
    QCoro::Task<> starting = start();
    ASSERT_TRUE(waitUntil([&] { return clock->sleepers() == 1; }));
    clock->advance(std::chrono::seconds(14));
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, Failure::unreachable());
    EXPECT_FALSE(failure->message().contains(u'('));
    EXPECT_TRUE(log.has("tcp timeout after 15 s"));
    EXPECT_EQ(log.starting("tcp ready"), 0);
}

TEST(TcpTransport, ARefusedConnectionCarriesTheSocketsDescription)
{
    const test::LogWatch log;
    quint16 port = 0;
    {
        Listener closedSoon;
        port = closedSoon.serverPort();
    }
    TcpTransport transport(QHostAddress::LocalHost, port);
    const Failure failure = failureOf(transport.start());
    ASSERT_EQ(failure.kind(), Failure::Case::unreachable);
    ASSERT_TRUE(failure.detail());
    EXPECT_TRUE(log.has("tcp failed: " + *failure.detail()));
    EXPECT_TRUE(failure.message().contains("(" + *failure.detail() + ")")) << failure.message().toStdString();
    EXPECT_TRUE(failure.detail()->contains("refused", Qt::CaseInsensitive)) << failure.detail()->toStdString();
}

TEST(TcpTransport, TheTimerFiringAfterReadyChangesNothing)
{
    const test::LogWatch log;
    auto clock = std::make_shared<tarnwick::test::ManualClock>();
    test::TransportPair pair = connectedPair(clock);
    ASSERT_EQ(clock->sleepers(), 2);
    clock->advance(std::chrono::seconds(15));
    ASSERT_TRUE(waitUntil([&] { return clock->sleepers() == 0; }));
    EXPECT_EQ(log.starting("tcp timeout"), 0);
    runTask(pair.client->sendFrame("still here"));
    EXPECT_EQ(runTask(pair.server->readFrame()), "still here");
}

TEST(TcpTransport, CloseEndsAPendingReadFromAnotherThread)
{
    test::TransportPair pair = connectedPair();
    std::thread closer([&] {
        QThread::msleep(50);
        pair.server->close();
    });
    EXPECT_EQ(failureOf(pair.server->readFrame()), Failure::closed());
    closer.join();
    EXPECT_EQ(failureOf(pair.client->readFrame()), Failure::closed());
}

// An accepted connection turned away before anyone started it (a busy
// receiver does that) must still reach the other end as closed, and a later
// start fails rather than waiting.
TEST(TcpTransport, AnAcceptedConnectionClosedBeforeItsStartIsClosedForThePeer)
{
    Listener listener;
    TcpTransport client(QHostAddress::LocalHost, listener.serverPort());
    runTask(client.start());
    const qintptr accepted = listener.next();
    ASSERT_GE(accepted, 0);
    {
        TcpTransport refused(accepted);
        refused.close();
        EXPECT_EQ(failureOf(refused.start()), Failure::closed());
    }
    EXPECT_EQ(failureOf(client.readFrame()), Failure::closed());
}

} // namespace
} // namespace tarnwick::DirectTransfer
