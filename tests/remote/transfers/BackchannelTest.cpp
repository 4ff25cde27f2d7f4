/*
 * Sends a receiver's frames to a real readBackchannel() over loopback and checks what the
 * Backchannel holds afterwards: the failure, the ack, the number of asks and the ranges left to
 * resend. resend() packs the ranges, one channel seals them, a transport spoils chosen frames on
 * the way, and the other channel opens them for the reader. When the reader has ended,
 * readFrames() drains the asks into a plain value that the case table can compare. The last test
 * drives a Backchannel directly, with no connection.
 */
#include "ReceiveLoopback.h"

#include "remote/transfers/Backchannel.h"
#include "remote/transfers/FilePayloads.h"
#include "support/RunTask.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tarnwick::DirectTransfer::test {
namespace {

using tarnwick::test::runTask;
using Kind = TransferChannel::Kind;
using Ask = Backchannel::Ask;

// The offered sizes every case reads against.
const QList<qint64> kSizes{10, 600'000, 300};

// Packs a resend payload: a 2-byte count, then 20 bytes for each range, made of a 4-byte file
// index and an 8-byte start and end. Two ranges take 2 + 2 * 20 = 42 bytes, and a `cut` of 1
// leaves 41, too few for the count they announce.
QByteArray resend(const QList<std::tuple<quint64, quint64, quint64>>& asks, qsizetype cut = 0)
{
    QList<std::pair<quint64, int>> fields{{quint64(asks.size()), 2}};
    for (const auto& [file, start, end] : asks) {
        fields.append({file, 4});
        fields.append({start, 8});
        fields.append({end, 8});
    }
    return packFields(fields).chopped(cut);
}

struct Frame {
    Kind kind;
    QByteArray payload;
    int damaged = 0; // frames with a spoilt seal sent before this one
};

struct Read {
    std::optional<Failure> failure;
    bool acked = false;
    int asks = 0;
    QList<Ask> handedOut; // nextAsk(1 MiB) after the reader ended, in order
};

// The receiver's frames sent sealed to a real reader over loopback; what
// the reader recorded once it ended.
Read readFrames(const QList<Frame>& frames)
{
    TransportPair pair = connectedPair();
    DamagingTransport damaging(*pair.server);
    TransferChannel sender(*pair.client), receiver(damaging);
    // Frames travel one way only, so one key is enough, but both ends must hold the same one or
    // the frames would not open.
    const QByteArray key(32, 'k');
    sender.setReceiveKey(key);
    receiver.setSendKey(key);
    auto backchannel = std::make_shared<Backchannel>();
    bool ended = false;
    // The lambda captures nothing and gets all it needs as parameters, which are kept in the
    // coroutine's frame. Captures would die with the temporary lambda while the reader is still
    // suspended.
    auto reading = [](TransferChannel& channel, std::shared_ptr<Backchannel> into, bool& end) -> QCoro::Task<> {
        co_await readBackchannel(channel, std::move(into), kSizes);
        end = true;
    }(sender, backchannel, ended);
    try {
        for (const Frame& frame : frames) {
            for (int spoilt = 0; spoilt < frame.damaged; ++spoilt) {
                // The spoilt frame carries a well-formed ask for byte 0 of file 0. If the reader
                // took it in despite the damage, the count of asks would give it away.
                damaging.damageNext = 1;
                runTask(receiver.send(Kind::resend, resend({{0, 0, 1}})));
            }
            runTask(receiver.send(frame.kind, frame.payload));
        }
    } catch (const Failure&) {
        // The reader gave up and closed the connection under later frames.
    }
    // The reader refers to the local channel and to `ended`, so it must have finished before this
    // function returns. If it hangs, closing the connection ends its read.
    if (!waitUntil([&] { return ended; })) {
        ADD_FAILURE() << "the reader did not end by itself";
        pair.client->close();
        waitUntil([&] { return ended; });
    }
    Read read{backchannel->failure(), backchannel->acked(), backchannel->asks(), {}};
    // 1 MiB is more than the largest offered size, so no range is split here and a merged range
    // shows up as a single Ask.
    while (const auto ask = backchannel->nextAsk(1 << 20))
        read.handedOut.append(*ask);
    return read;
}

TEST(Backchannel, WhatTheReaderRecordsFromEachFrame)
{
    const Failure unreadable = Failure::protocolError("unreadable resend");
    const Failure outside = Failure::protocolError("resend outside the files");
    const QByteArray ack;
    struct Case {
        const char* name;
        QList<Frame> frames;
        std::optional<Failure> failure;
        bool acked;
        int asks;
        QList<Ask> handedOut;
    };
    // Valid file indexes run from 0 to 2, so 3 is already outside. A range must hold at least one
    // byte and end within its file: 0 to 11 fails for the file of 10 bytes. Ranges ahead of a bad
    // one in the same frame stay recorded, which is why the index case still hands out {0, 0, 5}.
    const Case cases[] = {
        {"no ranges", {{Kind::resend, resend({})}, {Kind::ack, ack}}, {}, true, 0, {}},
        {"one byte", {{Kind::resend, QByteArray(1, '\0')}}, unreadable, false, 0, {}},
        {"one byte short", {{Kind::resend, resend({{0, 0, 5}, {1, 0, 5}}, 1)}}, unreadable, false, 0, {}},
        {"file index = count", {{Kind::resend, resend({{0, 0, 5}, {3, 0, 1}})}}, outside, false, 1, {{0, 0, 5}}},
        {"start = end", {{Kind::resend, resend({{2, 4, 4}})}}, outside, false, 0, {}},
        {"end past the size", {{Kind::resend, resend({{0, 0, 11}})}}, outside, false, 0, {}},
        {"start with the top bit", {{Kind::resend, resend({{1, 0x8000'0000'0000'0000ULL, 5}})}}, outside, false, 0, {}},
        {"overlapping asks merge",
         {{Kind::resend, resend({{2, 0, 100}})}, {Kind::resend, resend({{2, 50, 300}})}, {Kind::ack, ack}},
         {}, true, 2, {{2, 0, 300}}},
        {"nothing read after the ack", {{Kind::ack, ack}, {Kind::chunk, "stray"}}, {}, true, 0, {}},
        {"64 damaged frames are borne", {{Kind::ack, ack, 64}}, {}, true, 0, {}},
        {"the 65th is not", {{Kind::ack, ack, 65}}, Failure::garbled(65, 65), false, 0, {}},
        {"another kind", {{Kind::chunk, "x"}}, Failure::protocolError("unexpected chunk"), false, 0, {}},
        {"the receiver cancels", {{Kind::cancel, {}}}, Failure::cancelled(), false, 0, {}},
    };
    for (const Case& item : cases) {
        const Read read = readFrames(item.frames);
        EXPECT_EQ(read.failure, item.failure) << item.name;
        EXPECT_EQ(read.acked, item.acked) << item.name;
        EXPECT_EQ(read.handedOut, item.handedOut) << item.name;
        EXPECT_EQ(read.asks, item.asks) << item.name;
    }
}

TEST(Backchannel, NextAskHandsOutTheLowestFileFirstOnePieceAtATime)
{
    Backchannel backchannel;
    backchannel.addAsk(2, 0, 600'000);
    backchannel.addAsk(1, 10, 20);
    QList<Ask> handedOut;
    while (const auto ask = backchannel.nextAsk(262'144))
        handedOut.append(*ask);
    // The third number of an Ask is a length, not an end: 10 to 20 comes out as {1, 10, 10}. The
    // 600'000 bytes of file 2 leave in two pieces of 262'144 and a rest of 600'000 - 524'288 =
    // 75'712.
    EXPECT_EQ(handedOut, (QList<Ask>{{1, 10, 10}, {2, 0, 262'144}, {2, 262'144, 262'144}, {2, 524'288, 75'712}}));
    // Counts the asks that were added, not the four pieces handed out.
    EXPECT_EQ(backchannel.asks(), 2);
}

} // namespace
} // namespace tarnwick::DirectTransfer::test
