/*
 * Checks how TransferChannel turns messages into frames and back, as plain frames at first and as
 * sealed ones once a key is set. Most tests make frames with a Sealer or a sending channel,
 * perhaps alter one, and pass them over a loopback pair or a hand-made transport to a receiving
 * channel. Both sides number sealed frames from zero, so a key must be set before the first sealed
 * frame and frames must be made in the order they are expected. A sealed frame is the kind byte, a
 * 12-byte number, the ciphertext and a 16-byte tag, 29 bytes more than its payload; the sizes and
 * offsets below rest on that.
 */
#include "TransferLoopback.h"

#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferFailure.h"
#include "support/RunTask.h"

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarnwick::DirectTransfer {
namespace {

using Kind = TransferChannel::Kind;
using test::connectedPair;
using tarnwick::test::runTask;

// Both keys are 32 bytes long and differ at every position, so a frame sealed under one cannot
// open under the other.
const QByteArray kKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const QByteArray kOtherKey(32, '\x55');

// Keeps the frames a channel hands it, to be looked at or altered.
class Recorder : public FrameTransport {
public:
    QCoro::Task<> start() override { co_return; }
    QCoro::Task<> sendFrame(QByteArray frame) override
    {
        frames.append(frame);
        co_return;
    }
    QCoro::Task<QByteArray> readFrame() override
    {
        // The co_return after the throw is never reached, but it makes this function a coroutine,
        // so the failure travels in the task and surfaces where the task is awaited instead of at
        // the call.
        throw Failure::closed();
        co_return {};
    }
    void close() override {}

    QList<QByteArray> frames;
};

// Seals messages as the sending side would, numbering them in order.
class Sealer {
public:
    // Only the send key is set: this channel seals and is never asked to receive.
    explicit Sealer(const QByteArray& key) { channel_.setSendKey(key); }
    QByteArray operator()(Kind kind, const QByteArray& payload)
    {
        runTask(channel_.send(kind, payload));
        // A large piece may still be on its way to the transport.
        runTask(channel_.settle());
        // Taking the frame out leaves the recorder empty again, so the last frame is the one just
        // sealed. The channel keeps its count across calls, so successive calls give frames
        // numbered 0, 1, 2 and so on.
        return recorder_.frames.takeLast();
    }

private:
    // Must stay declared before channel_, which is built from it: members are constructed in the
    // order of declaration and destroyed in reverse.
    Recorder recorder_;
    TransferChannel channel_{recorder_};
};

QByteArray altered(QByteArray frame, qsizetype at)
{
    // Flips the lowest bit, so the byte is certain to change while the frame keeps its length. The
    // frame came by value, so the caller's copy stays as it was. The index must lie within the
    // frame.
    frame[at] = char(frame[at] ^ 0x01);
    return frame;
}

// What a receiving channel made of one frame: its kind and payload, or
// nothing when it was skipped.
using Outcome = std::optional<std::pair<Kind, QByteArray>>;

TEST(TransferChannel, SealedFramesThatFailACheckAreCountedLoggedAndSkipped)
{
    struct Case {
        const char* name;
        // A function instead of ready-made frames, because sealing uses up numbers: each case gets
        // a Sealer that starts at zero.
        std::function<QList<QByteArray>(Sealer&)> frames;
        QList<Outcome> outcomes;
        // The damage count expected after all the frames of the case have been taken.
        int damaged;
        QString line; // logged by the receiving side, when not empty
    };
    const QByteArray chunk = "piece of a file";
    const auto intact = Outcome{{Kind::chunk, chunk}};
    // The 15-byte chunk makes a 44-byte sealed frame: 1 + 12 + 15 + 16. Ciphertext starts at byte
    // 13, so altering byte 14 hits its second byte, and byte 43 is the last of the tag. Braced
    // lists evaluate left to right, so the seal calls inside them number their frames in list
    // order.
    const QList<Case> cases = {
        {"intact frames open in order",
         [&](Sealer& seal) { return QList{seal(Kind::chunk, chunk), seal(Kind::chunk, chunk)}; },
         {intact, intact}, 0, {}},
        {"one altered ciphertext byte, then an intact frame",
         [&](Sealer& seal) { return QList{altered(seal(Kind::chunk, chunk), 14), seal(Kind::chunk, chunk)}; },
         {std::nullopt, intact}, 1, "frame in #0 chunk: seal check failed, 44 B"},
        {"an altered tag",
         [&](Sealer& seal) { return QList{altered(seal(Kind::chunk, chunk), 43)}; },
         {std::nullopt}, 1, "frame in #0 chunk: seal check failed, 44 B"},
        {"the kind changed from chunk to fileEnd",
         [&](Sealer& seal) {
             QByteArray frame = seal(Kind::chunk, chunk);
             // The kind byte travels in the clear but is covered by the seal. The log line
             // therefore names the altered kind, fileEnd, while the check fails because the frame
             // was sealed as a chunk.
             frame[0] = 8;
             return QList{frame};
         },
         {std::nullopt}, 1, "frame in #0 fileEnd: seal check failed, 44 B"},
        {"1 + 27 bytes is too short",
         [](Sealer&) { return QList{QByteArray(1, 7) + QByteArray(27, 0)}; },
         {std::nullopt}, 1, "frame in #0 chunk: too short, 28 B"},
        {"1 + 28 bytes goes on to the number",
         [](Sealer&) { return QList{QByteArray(1, 7) + QByteArray::fromHex("000000000000000000000005") + QByteArray(16, 0)}; },
         {std::nullopt}, 1, "frame in #0 chunk: out of order, number 5"},
        {"a replayed frame is out of order",
         [&](Sealer& seal) {
             // A skipped frame still uses up a number. The replay stands where number 1 is due but
             // carries 0; the genuine second frame then carries 1 where 2 is due, so it is skipped
             // as well and the damage comes to 2.
             const QByteArray first = seal(Kind::ack, {});
             return QList{first, first, seal(Kind::ack, {})};
         },
         {Outcome{{Kind::ack, {}}}, std::nullopt, std::nullopt}, 2, "frame in #1 ack: out of order, number 0"},
        {"another key fails the seal",
         [&](Sealer&) {
             // The stranger numbers from zero too, so its frame passes the order check and fails
             // only at the seal.
             Sealer stranger(kOtherKey);
             return QList{stranger(Kind::ack, {})};
         },
         {std::nullopt}, 1, "frame in #0 ack: seal check failed, 29 B"},
        {"kind byte 0", [](Sealer&) { return QList{QByteArray(40, 0)}; }, {std::nullopt}, 1,
         "frame in #0: unknown kind, 40 B"},
        {"kind byte 13, then the next number opens",
         [&](Sealer& seal) {
             // Sealed and thrown away to use up number 0. The frame of unknown kind takes that
             // place at the receiver, so the chunk, numbered 1, arrives just when 1 is due.
             seal(Kind::ack, {});
             return QList{QByteArray(1, 13) + QByteArray(28, 0), seal(Kind::chunk, chunk)};
         },
         {std::nullopt, intact}, 1, "frame in #0: unknown kind, 29 B"},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        // Log, connection, sealer and receiver are all made anew for each case, so numbering and
        // damage start from zero and no case depends on the one before.
        const test::LogWatch log;
        test::TransportPair pair = connectedPair();
        Sealer seal(kKey);
        TransferChannel receiving(*pair.server);
        receiving.setReceiveKey(kKey);
        const QList<QByteArray> frames = tried.frames(seal);
        for (const QByteArray& frame : frames)
            runTask(pair.client->sendFrame(frame));
        for (const Outcome& expected : tried.outcomes) {
            const std::optional<TransferChannel::Message> message = runTask(receiving.receive());
            // An ASSERT leaves the whole test, not just this case, so the cases after a mismatch
            // do not run. It also guards the reads of expected below, which hold a value only when
            // the message does.
            ASSERT_EQ(message.has_value(), expected.has_value());
            if (message) {
                EXPECT_EQ(message->kind, expected->first);
                EXPECT_EQ(message->payload, expected->second);
            }
        }
        EXPECT_EQ(receiving.damaged(), tried.damaged);
        // Skipped frames count as received too: this total is the position in the stream, not the
        // number of messages opened.
        EXPECT_EQ(receiving.received(), quint64(frames.size()));
        if (!tried.line.isEmpty()) {
            EXPECT_TRUE(log.has(tried.line)) << tried.line.toStdString();
        }
    }
}

TEST(TransferChannel, PlainMessagesAreTheKindByteAndThePayload)
{
    test::TransportPair pair = connectedPair();
    TransferChannel sending(*pair.client);
    TransferChannel receiving(*pair.server);
    runTask(sending.send(Kind::offer, "P"));
    // Read straight from the transport, past the receiving channel, to see the bytes on the wire:
    // kind byte 5 for the offer, then the payload, with no number and no tag.
    EXPECT_EQ(runTask(pair.server->readFrame()), QByteArray("\x05P"));
    runTask(sending.send(Kind::hello1, "hi"));
    const std::optional<TransferChannel::Message> message = runTask(receiving.receive());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, Kind::hello1);
    EXPECT_EQ(message->payload, "hi");
    // The counters cover sealed frames only, so the plain messages leave them at zero.
    EXPECT_EQ(sending.sent(), 0u);
    EXPECT_EQ(receiving.received(), 0u);
    EXPECT_EQ(receiving.damaged(), 0);
}

TEST(TransferChannel, AnUnknownKindEndsAPlainChannel)
{
    // The same two bytes, 0 and 13, are skipped and counted as damage on a sealed channel; on a
    // plain one they end it with a protocol error.
    for (const char byte : {'\0', '\x0d'}) {
        test::TransportPair pair = connectedPair();
        TransferChannel receiving(*pair.server);
        runTask(pair.client->sendFrame(QByteArray(1, byte) + "x"));
        try {
            runTask(receiving.receive());
            ADD_FAILURE() << "read";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure, Failure::protocolError("unknown frame"));
        }
    }
}

TEST(TransferChannel, SealedMessagesAreNumberedFromZeroAndTheFirstPiecesLogged)
{
    const test::LogWatch log;
    Recorder recorder;
    TransferChannel sending(recorder);
    // The plain hello comes first to show that it takes no number: recorder.frames[0] is plain,
    // and the sealed frame at index n carries number n - 1.
    runTask(sending.send(Kind::hello1, "plain"));
    sending.setSendKey(kKey);
    for (int index = 0; index < 5; ++index)
        runTask(sending.send(index == 0 ? Kind::offer : Kind::chunk, "data"));
    ASSERT_EQ(recorder.frames.size(), 6);
    EXPECT_EQ(recorder.frames[1].sliced(1, 12), QByteArray(12, 0));
    EXPECT_EQ(recorder.frames[2].sliced(1, 12), QByteArray(11, 0) + '\x01');
    EXPECT_EQ(recorder.frames[1].size(), 1 + 12 + 4 + 16);
    EXPECT_TRUE(log.has("frame out #0 offer 33 B, sum " + TransferChannel::frameSum(recorder.frames[1])));
    EXPECT_TRUE(log.has("frame out #2 chunk 33 B, sum " + TransferChannel::frameSum(recorder.frames[3])));
    // Five sealed frames went out, but only the first three of them are logged.
    EXPECT_EQ(log.starting("frame out #"), 3);
    EXPECT_EQ(sending.sent(), 5u);
}

TEST(TransferChannel, TheFirstThreeReceivedPiecesAreLoggedWithTheirSums)
{
    const test::LogWatch log;
    test::TransportPair pair = connectedPair();
    Sealer seal(kKey);
    TransferChannel receiving(*pair.server);
    receiving.setReceiveKey(kKey);
    // The ack takes number 1 but gets no log line and does not use up one of the three. The logged
    // frames are therefore the offer #0 and the chunks #2 and #3, while #4 and #5 pass silently.
    QList<QByteArray> frames = {seal(Kind::offer, "{}"), seal(Kind::ack, {})};
    for (int index = 0; index < 4; ++index)
        frames.append(seal(Kind::chunk, "data"));
    for (const QByteArray& frame : frames)
        runTask(pair.client->sendFrame(frame));
    for (qsizetype index = 0; index < frames.size(); ++index)
        EXPECT_TRUE(runTask(receiving.receive()));
    EXPECT_TRUE(log.has("frame in #0 offer 31 B, sum " + TransferChannel::frameSum(frames[0])));
    EXPECT_TRUE(log.has("frame in #2 chunk 33 B, sum " + TransferChannel::frameSum(frames[2])));
    EXPECT_TRUE(log.has("frame in #3 chunk 33 B, sum " + TransferChannel::frameSum(frames[3])));
    EXPECT_EQ(log.starting("frame in #"), 3);
}

TEST(TransferChannel, DamageBeyondTwentyIsCountedButNotLogged)
{
    const test::LogWatch log;
    test::TransportPair pair = connectedPair();
    TransferChannel receiving(*pair.server);
    receiving.setReceiveKey(kKey);
    // Six bytes cannot hold a number and a tag, so each of these frames is damage. Numbers 0 to 19
    // fill the twenty log lines, and the frame at #20 is counted without one.
    for (int index = 0; index < 21; ++index)
        runTask(pair.client->sendFrame(QByteArray(1, 7) + QByteArray(5, 0)));
    for (int index = 0; index < 21; ++index)
        EXPECT_FALSE(runTask(receiving.receive()));
    EXPECT_EQ(receiving.damaged(), 21);
    EXPECT_TRUE(log.has("frame in #19 chunk: too short, 6 B"));
    EXPECT_FALSE(log.has("frame in #20 chunk: too short, 6 B"));
}

TEST(TransferChannel, ExpectTellsCancelDamageAndAnotherKindApart)
{
    struct Case {
        std::function<QByteArray(Sealer&)> frame;
        Failure failure;
    };
    // receive() skips a damaged frame and hands back nothing, but expect() has to answer for it,
    // so each of these ends in a failure of its own. The answer altered at byte 14 has its second
    // ciphertext byte changed.
    const Case cases[] = {
        {[](Sealer& seal) { return seal(Kind::cancel, {}); }, Failure::cancelled()},
        {[](Sealer& seal) { return seal(Kind::chunk, "x"); }, Failure::protocolError("expected answer, got chunk")},
        {[](Sealer& seal) { return altered(seal(Kind::answer, "{}"), 14); },
         Failure::protocolError("a frame failed its integrity check")},
    };
    for (const Case& tried : cases) {
        test::TransportPair pair = connectedPair();
        Sealer seal(kKey);
        TransferChannel receiving(*pair.server);
        receiving.setReceiveKey(kKey);
        runTask(pair.client->sendFrame(tried.frame(seal)));
        try {
            runTask(receiving.expect(Kind::answer));
            ADD_FAILURE() << "expected";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure, tried.failure) << failure.message().toStdString();
        }
    }
    // The case that succeeds, on a new pair: the message is of the awaited kind and expect() hands
    // back just its payload.
    test::TransportPair pair = connectedPair();
    Sealer seal(kKey);
    TransferChannel receiving(*pair.server);
    receiving.setReceiveKey(kKey);
    runTask(pair.client->sendFrame(seal(Kind::answer, "{}")));
    EXPECT_EQ(runTask(receiving.expect(Kind::answer)), "{}");
}

TEST(TransferChannel, TwoSealedChannelsTalkBothWaysOverTcp)
{
    test::TransportPair pair = connectedPair();
    TransferChannel left(*pair.client);
    TransferChannel right(*pair.server);
    // Each direction has its own key because both sides count from zero: with one shared key, the
    // chunk and the ack would both be sealed under number 0 of the same key.
    const QByteArray toRight(32, 'r'), toLeft(32, 'l');
    left.setSendKey(toRight);
    right.setReceiveKey(toRight);
    right.setSendKey(toLeft);
    left.setReceiveKey(toLeft);
    const QByteArray piece(262'144 + 13, 'p');
    runTask(left.send(Kind::chunk, piece));
    EXPECT_EQ(runTask(right.expect(Kind::chunk)), piece);
    runTask(right.send(Kind::ack, {}));
    EXPECT_EQ(runTask(left.expect(Kind::ack)), QByteArray());
    EXPECT_EQ(right.damaged(), 0);
}

// Large frames are opened on the lanes as soon as they arrive; what the
// receiver makes of them still goes frame by frame in the order sent.
TEST(TransferChannel, LargeFramesOfABatchOpenInOrderAndDamageCountsInStep)
{
    const test::LogWatch log;
    test::TransportPair pair = connectedPair();
    Sealer seal(kKey);
    TransferChannel receiving(*pair.server);
    receiving.setReceiveKey(kKey);
    QList<QByteArray> payloads;
    QList<QByteArray> frames;
    // Each payload has its own length and letter, so a swapped or repeated message would show at
    // once. Frame n is 100,029 + n bytes long, which gives the sizes in the log lines below, such
    // as 100,031 for #2.
    for (int index = 0; index < 11; ++index) {
        payloads.append(QByteArray(100'000 + index, char('a' + index)));
        frames.append(seal(Kind::chunk, payloads.last()));
    }
    // The fifth frame's tag and the ninth's ciphertext are altered; the
    // first three are logged with the sums of the frames as they came.
    frames[4] = altered(frames[4], frames[4].size() - 1);
    frames[8] = altered(frames[8], 20'000);
    runTask(pair.client->sendFrames(frames));
    for (qsizetype index = 0; index < frames.size(); ++index) {
        SCOPED_TRACE(index);
        const std::optional<TransferChannel::Message> message = runTask(receiving.receive());
        ASSERT_EQ(message.has_value(), index != 4 && index != 8);
        if (message) {
            EXPECT_EQ(message->payload, payloads[index]);
        }
        // The frames may be opened long before they are taken, yet damage is counted only as each
        // one's turn comes: 0 up to index 3, 1 from index 4, 2 from index 8.
        EXPECT_EQ(receiving.damaged(), index < 4 ? 0 : index < 8 ? 1 : 2);
    }
    EXPECT_EQ(receiving.received(), quint64(frames.size()));
    EXPECT_TRUE(log.has("frame in #2 chunk 100031 B, sum " + TransferChannel::frameSum(frames[2])));
    EXPECT_EQ(log.starting("frame in #3 chunk 100032 B"), 0);
    EXPECT_TRUE(log.has("frame in #4 chunk: seal check failed, 100033 B"));
    EXPECT_TRUE(log.has("frame in #8 chunk: seal check failed, 100037 B"));
}

// sendAll seals its large messages beside each other and sends them in
// their order, numbered one after another.
TEST(TransferChannel, ABatchOfLargeMessagesGoesOutNumberedInOrder)
{
    test::TransportPair pair = connectedPair();
    TransferChannel sending(*pair.client);
    TransferChannel receiving(*pair.server);
    sending.setSendKey(kKey);
    receiving.setReceiveKey(kKey);
    runTask(sending.send(Kind::offer, "{}"));
    QList<QByteArray> payloads;
    // Small payloads sit at indexes 2, 5 and 8, between large ones, so a small message that
    // overtook the large ones before it would break the order.
    for (int index = 0; index < 9; ++index)
        payloads.append(index % 3 == 2 ? QByteArray("small") : QByteArray(262'144 + 13, char('0' + index)));
    runTask(sending.sendAll(Kind::chunk, payloads));
    runTask(sending.send(Kind::done, "1234"));
    // The offer, nine chunks and the done message make eleven.
    EXPECT_EQ(sending.sent(), 11u);
    EXPECT_EQ(runTask(receiving.expect(Kind::offer)), "{}");
    for (const QByteArray& payload : payloads)
        EXPECT_EQ(runTask(receiving.expect(Kind::chunk)), payload);
    EXPECT_EQ(runTask(receiving.expect(Kind::done)), "1234");
    EXPECT_EQ(receiving.damaged(), 0);
}

// Hands over frames already sealed, a few at a time, as fast as they are
// asked for; then the connection ends.
class Feeding : public Recorder {
public:
    explicit Feeding(QList<QByteArray> frames) : frames_(std::move(frames)) {}
    QCoro::Task<QList<QByteArray>> readFrames() override
    {
        if (handed == frames_.size())
            throw Failure::closed();
        // At most three frames a batch, fewer for the last: with 120 frames that is 40 reads, and
        // the one after them throws.
        const qsizetype count = std::min<qsizetype>(3, frames_.size() - handed);
        const QList<QByteArray> batch = frames_.sliced(handed, count);
        handed += count;
        co_return batch;
    }

    // How many frames the channel has asked for so far; the test compares it with the number taken
    // to see how far the channel reads ahead.
    qsizetype handed = 0;

private:
    QList<QByteArray> frames_;
};

// While large pieces stream in, the channel reads ahead of its taker only
// up to its bound, and reads on as they are taken; every message comes
// out in order, a damaged one skipped in its place.
TEST(TransferChannel, ReadingAheadStopsAtItsBoundAndGoesOnAsPiecesAreTaken)
{
    Sealer seal(kKey);
    QList<QByteArray> payloads;
    QList<QByteArray> frames;
    for (int index = 0; index < 120; ++index) {
        payloads.append(QByteArray(100'000 + index, char('a' + index % 26)));
        frames.append(seal(Kind::chunk, payloads.last()));
    }
    frames[70] = altered(frames[70], 5'000);
    Feeding feeding(frames);
    TransferChannel receiving(feeding);
    receiving.setReceiveKey(kKey);
    std::optional<TransferChannel::Message> message = runTask(receiving.receive());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->payload, payloads[0]);
    // What waits is under the bound, plus the last batch read.
    const qsizetype bound = TransferChannel::kReadAheadBytes / 100'000;
    // One piece has been taken, up to the bound may wait, and the batch that crossed the bound may
    // add three more.
    EXPECT_LE(feeding.handed, 1 + bound + 3);
    for (qsizetype index = 1; index < frames.size(); ++index) {
        SCOPED_TRACE(index);
        message = runTask(receiving.receive());
        ASSERT_EQ(message.has_value(), index != 70);
        if (message) {
            EXPECT_EQ(message->payload, payloads[index]);
        }
        EXPECT_LE(feeding.handed, index + 1 + bound + 3);
        // Past the first three pieces, which are logged and opened as they
        // are taken, the pieces stream: the channel has read well ahead.
        if (index == 10) {
            // The transport has only 120 frames, so this holds only while bound is at most 113. If
            // kReadAheadBytes grows past that many pieces, the number of frames here must grow
            // too.
            EXPECT_GE(feeding.handed, index + bound - 3);
        }
    }
    EXPECT_EQ(receiving.damaged(), 1);
    EXPECT_EQ(receiving.received(), quint64(frames.size()));
    // The transport failed as soon as it ran out, perhaps while pieces were still waiting, but the
    // failure reaches the taker only after all the messages before it.
    EXPECT_THROW(runTask(receiving.receive()), Failure);
    runTask(receiving.settle());
}

// Hands over its first batch at once; every later read waits for the test.
class OneBatchAtOnce : public Recorder {
public:
    explicit OneBatchAtOnce(QList<QByteArray> first) : first_(std::move(first)) {}
    QCoro::Task<QList<QByteArray>> readFrames() override
    {
        ++reads;
        // The exchange leaves first_ empty, so the second and later reads go on to wait for the
        // promise.
        if (!first_.isEmpty())
            co_return std::exchange(first_, {});
        QFuture<void> released = release.future();
        co_await released;
        throw Failure::closed();
    }

    int reads = 0;
    QPromise<void> release;

private:
    QList<QByteArray> first_;
};

// A read that lands at once, with pieces for the lanes, starts the next
// read before it returns: what it brought is taken without waiting for
// that next one, which the peer may never answer.
TEST(TransferChannel, ABatchThatLandsAtOnceIsTakenWhileTheNextReadWaits)
{
    Sealer seal(kKey);
    QList<QByteArray> payloads;
    QList<QByteArray> frames;
    // The first three pieces are opened as they are taken, the rest on
    // the lanes.
    for (int index = 0; index < 6; ++index) {
        payloads.append(QByteArray(100'000 + index, char('k' + index)));
        frames.append(seal(Kind::chunk, payloads.last()));
    }
    OneBatchAtOnce transport(frames);
    transport.release.start();
    TransferChannel receiving(transport);
    receiving.setReceiveKey(kKey);
    for (const QByteArray& payload : payloads) {
        // Two layers: the outer optional is filled once receive() has returned, the inner one
        // tells whether the frame opened.
        std::optional<std::optional<TransferChannel::Message>> message;
        auto taking = [](TransferChannel& channel, auto& into) -> QCoro::Task<> { into = co_await channel.receive(); };
        auto task = taking(receiving, message);
        // Waits with waitUntil, which can give up, because the read behind this one stays
        // unanswered: a channel that waited for it would hang runTask instead of failing the test.
        ASSERT_TRUE(test::waitUntil([&] { return message.has_value(); })) << "the channel waited for the next read";
        ASSERT_TRUE(*message);
        EXPECT_EQ((*message)->payload, payload);
    }
    // One read brought all six frames, and the second is still waiting on the promise.
    EXPECT_EQ(transport.reads, 2);
    // Must come before settle(): nothing else wakes the waiting read, which then ends with
    // Failure::closed().
    transport.release.finish();
    runTask(receiving.settle());
}

// Refuses one frame, as a closed connection does, and takes every other.
class Refusing : public Recorder {
public:
    explicit Refusing(qsizetype refused) : refused_(refused) {}
    QCoro::Task<> sendFrame(QByteArray frame) override
    {
        // Counts from zero, so Refusing(5) takes five frames and refuses the sixth. The refused
        // one is counted too, so later frames would be taken and recorded if the channel still
        // sent them.
        if (handed_++ == refused_)
            throw Failure::closed();
        frames.append(frame);
        co_return;
    }

private:
    qsizetype refused_;
    qsizetype handed_ = 0;
};

// Large pieces are sealed on the lanes while the next ones are sent; a
// message of another kind goes out only after all of them, in their order.
TEST(TransferChannel, LargePiecesReachTheTransportInOrderBeforeTheNextWord)
{
    Recorder recorder;
    TransferChannel sending(recorder);
    sending.setSendKey(kKey);
    QList<QByteArray> payloads;
    for (int index = 0; index < 12; ++index) {
        payloads.append(QByteArray(200'000 + index, char('a' + index)));
        runTask(sending.send(Kind::chunk, payloads.last()));
    }
    runTask(sending.send(Kind::done, "1234"));
    ASSERT_EQ(recorder.frames.size(), 13);
    TransferCrypto opening(kKey);
    for (qsizetype index = 0; index < recorder.frames.size(); ++index) {
        SCOPED_TRACE(index);
        // A copy, because opening writes the plaintext over the ciphertext.
        QByteArray frame = recorder.frames[index];
        const TransferCrypto::Nonce number = TransferChannel::nonce(quint64(index));
        ASSERT_EQ(frame.sliced(1, 12), QByteArray(reinterpret_cast<const char*>(number.data()), 12));
        // The kind byte goes in as data that the seal covers but does not hide. The sealed part
        // starts after the 1 + 12 bytes of kind and number and still includes the tag.
        ASSERT_TRUE(opening.openInPlace(number, frame.first(1), frame.data() + 13, frame.size() - 13));
        // The plaintext stands at byte 13 and is 29 bytes shorter than the frame, as the 16-byte
        // tag behind it is left out.
        EXPECT_EQ(frame.sliced(13, frame.size() - 29), index < 12 ? payloads[index] : QByteArray("1234"));
    }
}

// A hand-over that fails fails the sends after it, whatever their kind;
// nothing queued behind the refused frame goes out.
TEST(TransferChannel, ARefusedHandOverFailsEverySendFromThenOn)
{
    Refusing refusing(5);
    TransferChannel sending(refusing);
    sending.setSendKey(kKey);
    const QByteArray piece(200'000, 'p');
    int sent = 0;
    try {
        for (; sent < 20; ++sent)
            runTask(sending.send(Kind::chunk, piece));
        ADD_FAILURE() << "no send failed";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure, Failure::closed());
    }
    // A piece may still be on its way when its send returns, so the refusal of the sixth can
    // surface at that send or a later one, but not before it.
    EXPECT_GE(sent, 5);
    EXPECT_THROW(runTask(sending.send(Kind::cancel, {})), Failure);
    runTask(sending.settle());
    // The transport would have taken any frame after the refused one, so exactly five shows that
    // the channel itself stopped handing over.
    EXPECT_EQ(refusing.frames.size(), 5);
}

TEST(TransferChannel, DigestsAreSha256OfThePartsOneAfterAnother)
{
    // SHA-256("abc") begins ba 78 16 bf: 3,128,432,319 mod 10^6 = 432,319.
    EXPECT_EQ(TransferChannel::handshakeDigest({"a", "bc"}, false),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(TransferChannel::handshakeDigest({"ab", "", "c"}, true), "432 319");
    EXPECT_EQ(TransferChannel::frameSum("abc"), "ba7816bf");
    // 0x12345678 is 305,419,896, and its last six digits are the code.
    EXPECT_EQ(TransferChannel::comparisonCode(QByteArray::fromHex("12345678")), "419 896");
    // 0x3B9ACA00 is 10^9, a multiple of 10^6.
    EXPECT_EQ(TransferChannel::comparisonCode(QByteArray::fromHex("3b9aca00")), "000 000");
    // 0x3e7 is 999: small remainders are padded to six digits with zeros.
    EXPECT_EQ(TransferChannel::comparisonCode(QByteArray::fromHex("000003e7")), "000 999");
}

TEST(TransferChannel, NoncesCarryTheNumberBigEndianAfterFourZeroBytes)
{
    // All eight bytes of the number differ, so any swap in their order would show.
    const TransferCrypto::Nonce nonce = TransferChannel::nonce(0x0102030405060708ULL);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(nonce.data()), 12), QByteArray::fromHex("000000000102030405060708"));
}

} // namespace
} // namespace tarnwick::DirectTransfer
