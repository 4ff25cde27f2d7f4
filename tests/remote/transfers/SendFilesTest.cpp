/*
 * Runs the real sender against a receiver scripted message by message, and checks what goes over
 * the wire, what is logged and how the send ends. A test calls start() to get the offer, usually
 * sends an answer, reads chunks and dones with expectNext(), and looks at ending() for the peer or
 * the failure. Time is a manual clock, so polls and timeouts move on when the harness or the test
 * advances it.
 */
#include "SendLoopback.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer::test {
namespace {

using namespace std::chrono_literals;
using Kind = TransferChannel::Kind;

constexpr qint64 kPiece = 262'144;

class SendFiles : public tarnwick::test::TempFolderTest, public SendHarness {
protected:
    QByteArray file(const QString& name, qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 index = 0; index < size; ++index)
            bytes[index] = char(index % 241);
        return nativePath(temp.file(name, bytes));
    }
};

// Records a test failure itself when the send did not fail, and returns before the empty optional
// is read. The messages are compared for a readable report; the returned equality decides the
// caller's check.
bool failedWith(const SendEnding& ending, const Failure& failure)
{
    if (!ending.failure) {
        ADD_FAILURE() << "the sender did not fail";
        return false;
    }
    EXPECT_EQ(ending.failure->message().toStdString(), failure.message().toStdString());
    return *ending.failure == failure;
}

QByteArray doneNumber(quint32 number)
{
    return packFields({{number, 4}});
}

TEST_F(SendFiles, WhenEverythingIsThereAlreadyOnlyDoneGoesOutAndTheAckFinishes)
{
    const LogWatch log;
    const Offer offer = start({file("a", 10), file("b", 0)});
    EXPECT_EQ(offer.files.size(), 2);
    // The receiver holds exactly the sizes offered, 10 and 0, so no chunk is due and done number 1
    // comes next.
    answer({true, {10, 0}});
    EXPECT_EQ(expectNext(Kind::done), doneNumber(1));
    send(Kind::ack);
    const SendEnding& ended = ending();
    ASSERT_TRUE(ended.peer) << ended.failure->message().toStdString();
    EXPECT_EQ(ended.peer->id, receiverMe().key.publicKey());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(log.starting("send: first chunk"), 0);
    EXPECT_EQ(log.starting("send: done"), 0) << "nothing was sent again";
    EXPECT_TRUE(log.has("send: start, 2 files"));
    EXPECT_TRUE(log.has("send: codes agreed, offer 10 bytes"));
}

TEST_F(SendFiles, FilesGoInPiecesOfAtMostTheChunkSizeAndEmptyFilesNever)
{
    start({file("empty", 0), file("one", kPiece), file("two", kPiece + 1)});
    answer({true, {0, 0, 0}});
    // File 0 is empty and gets no chunk but keeps its index, so the first chunk names file 1. The
    // 262'145 bytes of file 2 split into a full piece and one byte at offset 262'144.
    const QList<ChunkFields> expected{{0, 1, 0, kPiece}, {0, 2, 0, kPiece}, {0, 2, kPiece, 1}};
    for (const ChunkFields& chunk : expected)
        EXPECT_EQ(chunkFields(expectNext(Kind::chunk)), chunk);
    EXPECT_EQ(expectNext(Kind::done), doneNumber(1));
    send(Kind::ack);
    ASSERT_TRUE(ending().peer);
    ASSERT_EQ(reports.size(), 4);
    EXPECT_EQ(reports.first().file, "one");
    EXPECT_EQ(reports.last().done, 2 * kPiece + 1);
    EXPECT_EQ(reports.last().total, 2 * kPiece + 1);
    EXPECT_EQ(reports.last().file, "two");
}

TEST_F(SendFiles, HaveIsClampedIntoEachFileButLoggedAsSent)
{
    const LogWatch log;
    start({file("a", 300'000), file("b", 10)});
    // -5 becomes 0, so a goes out whole; 50 becomes 10, the size of b, so b is left out. The log
    // adds the raw numbers: -5 + 50 = 45.
    answer({true, {-5, 50}});
    EXPECT_EQ(chunkFields(expectNext(Kind::chunk)), (ChunkFields{0, 0, 0, kPiece}));
    EXPECT_EQ(chunkFields(expectNext(Kind::chunk)), (ChunkFields{0, 0, kPiece, 300'000 - kPiece}));
    EXPECT_EQ(expectNext(Kind::done), doneNumber(1));
    EXPECT_TRUE(log.has("send: answer accept=true, already there 45 bytes"));

    // Resumed at an offset: the first-chunk line shows that chunk.
    SendHarness again;
    const LogWatch resumed;
    again.start({nativePath(temp / "a")});
    again.answer({true, {100}});
    EXPECT_EQ(chunkFields(again.expectNext(Kind::chunk)), (ChunkFields{0, 0, 100, kPiece}));
    ASSERT_TRUE(waitUntil([&] { return resumed.has("send: first chunk of file 1 went out, 262144 bytes"); }));
    EXPECT_EQ(resumed.starting("send: first chunk"), 1);
}

TEST_F(SendFiles, AnAnswerThatDoesNotFitTheOfferIsADecline)
{
    const QList<Answer> answers{{true, {0}}, {true, {0, 0, 0}}, {false, {}}};
    for (const Answer& reply : answers) {
        SendHarness run;
        run.start({file("a", 5), file("b", 5)});
        run.answer(reply);
        EXPECT_TRUE(failedWith(run.ending(), Failure::declined())) << reply.have.size();
    }
}

TEST_F(SendFiles, AskedRangesGoFirstLowestFileFirstInPiecesThenDoneWithTheNextNumber)
{
    const LogWatch log;
    start({file("a", 10), file("b", 20), file("c", 600'000), file("d", 30)});
    answer({true, {10, 20, 600'000, 30}});
    EXPECT_EQ(expectNext(Kind::done), doneNumber(1));
    // A range is file, start and end, not length: {1, 5, 10} brings 5 bytes from offset 5. Asked
    // in the order 3, 1, 2, the files come as 1, 2, 3, and file 2 leaves 600'000 - 2 * 262'144 =
    // 75'712 bytes for its third piece. Chunks sent again carry flag 1.
    send(Kind::resend, ReceiveHarness::resend({{3, 0, 30}, {1, 5, 10}, {2, 0, 600'000}}));
    const QList<ChunkFields> expected{
        {1, 1, 5, 5}, {1, 2, 0, kPiece}, {1, 2, kPiece, kPiece}, {1, 2, 2 * kPiece, 75'712}, {1, 3, 0, 30}};
    for (const ChunkFields& chunk : expected)
        EXPECT_EQ(chunkFields(expectNext(Kind::chunk)), chunk);
    EXPECT_EQ(expectNext(Kind::done), doneNumber(2));
    send(Kind::ack);
    ASSERT_TRUE(ending().peer);
    EXPECT_TRUE(log.has("send: done, 5 damaged pieces sent again (3 asks)"));
    EXPECT_EQ(log.starting("send: first chunk"), 0) << "resent files get no first-chunk line";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SendFiles, ASourceCutShortAfterTheOfferStopsTheSend)
{
    const QByteArray path = file("short.mov", 1000);
    start({path});
    // The offer has already gone out with 1000 bytes, so the sender meets the shorter file while
    // reading.
    QFile::resize(pathText(path), 400);
    answer({true, {0}});
    EXPECT_TRUE(failedWith(ending(), Failure::write("“short.mov” could not be read to the end")));
    EXPECT_FALSE(next()) << "no cancel for a failure of our own";
}

TEST_F(SendFiles, WhilePausedNothingGoesOutAndACancelThenIsToldToTheReceiver)
{
    const LogWatch log;
    control.setPaused(true);
    start({file("a", 10)});
    answer({true, {0}});
    // The sender must be asleep in its pause poll before the cancel is set; moving the clock by
    // those 150 ms then wakes it to find the cancel.
    ASSERT_TRUE(waitUntil([&] { return clock->sleeps().contains(150ms); }));
    // Real time in which a chunk that slipped past the pause could go out; it would then arrive in
    // the cancel's place below.
    QTest::qWait(100);
    control.setCancelled(true);
    clock->advance(150ms);
    // The cancel is the first thing the sender sends after the offer.
    expectNext(Kind::cancel);
    EXPECT_TRUE(failedWith(ending(), Failure::cancelled()));
    EXPECT_TRUE(log.has("stopped: " + Failure::cancelled().message()));
}

TEST_F(SendFiles, TheReceiversCancelIsReportedAndNotEchoed)
{
    start({file("a", 10)});
    answer({true, {0}});
    expectNext(Kind::chunk);
    expectNext(Kind::done);
    send(Kind::cancel);
    EXPECT_TRUE(failedWith(ending(), Failure::cancelled()));
    EXPECT_FALSE(next()) << "no cancel back";
}

TEST_F(SendFiles, ACancelInsteadOfTheAnswerIsAnsweredWithACancel)
{
    start({file("a", 10)});
    // While the answer is still awaited a cancel is returned, unlike one that comes after done.
    send(Kind::cancel);
    EXPECT_TRUE(failedWith(ending(), Failure::cancelled()));
    expectNext(Kind::cancel);
}

TEST_F(SendFiles, ASilentReceiverHearsDoneAgainEveryTwoSecondsThreeHundredTimes)
{
    start({file("a", 10)});
    answer({true, {10}});
    // The first done plus 300 repeats, about 602 seconds of manual time; after number 301 the
    // silence ends in a failure, not in another done.
    for (quint32 number = 1; number <= 301; ++number) {
        // The clock must stand still during this read: the 20 ms steps of next() would add to the
        // silence that the loop measures out itself.
        ASSERT_EQ(expectNext(Kind::done, false), doneNumber(number));
        // Once the sender polls again after this done, two seconds of
        // silence pass.
        ASSERT_TRUE(waitUntil([&] { return clock->sleeps().count(20ms) >= number; }));
        clock->advance(2001ms);
    }
    EXPECT_TRUE(failedWith(ending(), Failure::protocolError("no confirmation from the other computer")));
}

} // namespace
} // namespace tarnwick::DirectTransfer::test
