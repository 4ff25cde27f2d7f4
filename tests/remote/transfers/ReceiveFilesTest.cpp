/*
 * Runs a receiver against a scripted sender over a loopback connection and checks the messages it
 * sends, the files it leaves and the way it ends. A typical test connects, offers files and gets
 * an answer with a start offset per file, sends pieces, waits for the ack, hangs up and reads the
 * ending, which holds either the saved files or a failure. Around this path the tests cover gaps,
 * repeated, misplaced and damaged pieces, pausing, cancelling and late messages. Reports and the
 * saved list are compared in order, so the order of arrival matters throughout.
 */
#include "ReceiveLoopback.h"

#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/ReceiveFiles.h"
#include "support/ByteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer::test {
namespace {

using ReceiveFiles = ReceiveTest;
using namespace std::chrono_literals;

// The size of a full piece; several expected offsets below are multiples of it.
constexpr qint64 kPiece = 262'144;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks at the entry itself and does not follow a link. The status starts zeroed, so a path that
// doesn't exist gives 0.
double mtimeOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

// Splits the time into whole seconds and nanoseconds and sets access and change time alike. It has
// to return void for ASSERT_EQ, and a failure leaves this helper only, not the test that called
// it.
void setMtime(const QString& path, double seconds)
{
    const struct timespec times[2] = {{time_t(seconds), long((seconds - time_t(seconds)) * 1e9)},
                                      {time_t(seconds), long((seconds - time_t(seconds)) * 1e9)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Repeats every 251 bytes, which does not divide the piece size, so a full piece written one place
// off would show.
QByteArray pattern(qint64 size, char seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 index = 0; index < size; ++index)
        bytes[index] = char((index * 7 + seed) % 251);
    return bytes;
}

// Compares the message first, for a readable difference in the log, then returns whether the
// failures are equal as values. The caller wraps it in EXPECT_TRUE, so a mismatch that the message
// does not show still fails.
bool failedWith(const ReceiveEnding& ending, const Failure& failure)
{
    if (!ending.failure) {
        // A run that was saved has no failure to read, so the helper must leave before the lines
        // below.
        ADD_FAILURE() << "the receiver did not fail";
        return false;
    }
    EXPECT_EQ(ending.failure->message().toStdString(), failure.message().toStdString());
    return *ending.failure == failure;
}

QList<QUrl> urls(const QStringList& paths)
{
    QList<QUrl> all;
    for (const QString& path : paths)
        all.append(fileURL(path));
    return all;
}

TEST_F(ReceiveFiles, AnEmptyOfferIsAcceptedAndAcknowledgedAtOnce)
{
    const LogWatch log;
    connect();
    send(Kind::offer, offerJson({}));
    EXPECT_EQ(expectNext(Kind::answer), R"({"accept":true,"have":[]})");
    // No piece and no done was sent: with nothing missing the receiver acknowledges by itself.
    expectNext(Kind::ack);
    EXPECT_TRUE(log.has("receive: accepted 0 files, 0 bytes, already here 0"));
    hangUp();
    const ReceiveEnding& ended = ending();
    // The text after << is evaluated only when the check fails, and so the failure is read just
    // when there is no saved list.
    ASSERT_TRUE(ended.saved) << ended.failure->message().toStdString();
    EXPECT_TRUE(ended.saved->isEmpty());
}

TEST_F(ReceiveFiles, ADeclinedOfferIsAnsweredAndTouchesNothing)
{
    // No destination folder is how the harness declines an offer.
    acceptInto.reset();
    connect();
    send(Kind::offer, offerJson({{{"a.mov", 10, 5.0}}}));
    EXPECT_EQ(expectNext(Kind::answer), R"({"accept":false,"have":[]})");
    EXPECT_TRUE(failedWith(ending(), Failure::declined()));
    // The offer still reached the deciding side in full before it was turned down.
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->files.size(), 1);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).isEmpty());
}

TEST_F(ReceiveFiles, EmptyFilesAreInPlaceBeforeAnyPieceAndComeFirst)
{
    connect();
    // The file with content comes first in the offer, so the result order below can't simply
    // repeat it.
    const Answer answer = offer({{"data.bin", 5, 1000.0}, {"Empty/none.txt", 0, 1'700'000'000.25}, {"zero", 0, 0}});
    EXPECT_EQ(answer.have, (QList<qint64>{0, 0, 0}));
    // Before any piece arrived.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(temp / "zero"); }));
    const QString empty = temp / "Empty/none.txt";
    ASSERT_TRUE(QFile::exists(empty));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    // A double near 1.7 billion has steps of about 2.4e-7, so the time can't be compared exactly.
    EXPECT_NEAR(mtimeOf(empty), 1'700'000'000.25, 1e-6);
    EXPECT_FALSE(raw(empty, "user.io.velloran.transfer.part"));
    EXPECT_FALSE(raw(empty, "user.io.velloran.transfer.prefix"));
    EXPECT_FALSE(QFile::exists(temp / "Empty/none.txt.vlpart"));
    EXPECT_FALSE(QFile::exists(temp / "zero.vlpart"));
    // Without a date the file keeps the time it was written.
    EXPECT_GT(mtimeOf(temp / "zero"), 1'700'000'000.0);

    // The index is the place in the offer, so data.bin is still 0 although two files were finished
    // before it.
    chunk(0, 0, "hello");
    expectNext(Kind::ack);
    hangUp();
    const ReceiveEnding& ended = ending();
    ASSERT_TRUE(ended.saved) << ended.failure->message().toStdString();
    // Files are listed as they got into place: the two empty ones in offer order, then data.bin
    // when its last byte arrived.
    EXPECT_EQ(*ended.saved, urls({empty, temp / "zero", temp / "data.bin"}));
    EXPECT_EQ(bytesOf(temp / "data.bin"), "hello");
    EXPECT_NEAR(mtimeOf(temp / "data.bin"), 1000.0, 1e-6);
    EXPECT_FALSE(raw(temp / "data.bin", "user.io.velloran.transfer.part"));
    EXPECT_FALSE(raw(temp / "data.bin", "user.io.velloran.transfer.prefix"));
}

TEST_F(ReceiveFiles, TheLogNamesTheFirstFivePartFilesMade)
{
    const LogWatch log;
    connect();
    QList<FileEntry> files;
    // Seven files against a log limit of five: the count shows that the log stops, and the check
    // of "empty 6" shows that the work does not.
    for (int index = 0; index < 7; ++index)
        files.append({QStringLiteral("empty %1").arg(index), 0, 0});
    offer(files);
    expectNext(Kind::ack);
    EXPECT_EQ(log.starting("receive: creating file "), 5);
    EXPECT_TRUE(log.has("receive: creating file 5 in the folder"));
    EXPECT_TRUE(QFile::exists(temp / "empty 6"));
}

TEST_F(ReceiveFiles, ACopyWithTheSameSizeAndTimeIsTakenAsHere)
{
    struct Case {
        const char* name;
        qint64 offeredSize;
        double offeredTime;
        double timeOnDisk;
        bool here;
    };
    // The size must match exactly and the times must lie less than a second apart: 0.4 and 0.8 s
    // off are taken as here, exactly 1 s is not. An offered time of 0 means no date and matches
    // nothing, even a file whose own time is 0.
    const Case cases[] = {
        {"near.mov", 10, 5000.0, 5000.4, true},
        {"before.mov", 10, 5000.0, 4999.2, true},
        {"second.mov", 10, 5000.0, 5001.0, false},
        {"longer.mov", 11, 5000.0, 5000.0, false},
        {"undated.mov", 10, 0.0, 0.0, false},
    };
    QList<FileEntry> files;
    for (const Case& item : cases) {
        setMtime(temp.file(item.name, "0123456789"), item.timeOnDisk);
        files.append({item.name, item.offeredSize, item.offeredTime});
    }
    temp.folder("folder.mov");
    // Offered with the folder's own time, so a difference in time can't be the reason it is
    // refused.
    files.append({"folder.mov", 4096, mtimeOf(temp / "folder.mov")});
    connect();
    const Answer answer = offer(files);
    ASSERT_EQ(answer.have.size(), files.size());
    for (qsizetype index = 0; index < qsizetype(std::size(cases)); ++index) {
        const Case& item = cases[index];
        // A file that is here answers with its full size, which tells the sender to send nothing
        // of it.
        EXPECT_EQ(answer.have[index], item.here ? item.offeredSize : 0) << item.name;
        EXPECT_FALSE(QFile::exists(temp / item.name + ".vlpart")) << item.name;
    }
    EXPECT_EQ(answer.have.last(), 0) << "a folder is never a received file";

    // A piece for a file that is here already is refused.
    chunk(0, 0, "x");
    EXPECT_TRUE(failedWith(ending(), Failure::protocolError("more data than announced")));
    EXPECT_EQ(bytesOf(temp / "near.mov"), "0123456789");
}

TEST_F(ReceiveFiles, OnlyTheFilesAlreadyHereLeaveTheResultWhenNothingIsMissing)
{
    setMtime(temp.file("kept.txt", "kept"), 3000.0);
    connect();
    const Answer answer = offer({{"kept.txt", 4, 3000.0}});
    EXPECT_EQ(answer.have, QList<qint64>{4});
    // The ack follows the answer directly, as the only file is complete without a piece.
    expectNext(Kind::ack);
    hangUp();
    const ReceiveEnding& ended = ending();
    ASSERT_TRUE(ended.saved);
    EXPECT_EQ(*ended.saved, urls({temp / "kept.txt"}));
}

TEST_F(ReceiveFiles, TheSamePathTwiceGetsTwoPartsAndTwoFreeNames)
{
    connect();
    // The two empty files between the entries put the second a.mov at index 3, the number in its
    // part name.
    offer({{"a.mov", 6, 10.0}, {"b", 0, 0}, {"c", 0, 0}, {"a.mov", 6, 20.0}});
    chunk(0, 0, "one");
    chunk(3, 0, "two");
    // The first file's rest lies behind the fourth's start.
    EXPECT_EQ(expectNext(Kind::resend), resend({{0, 3, 6}}));
    // One report for the offer and one for each piece, after which both parts are on disk.
    ASSERT_TRUE(waitForReports(3));
    EXPECT_EQ(bytesOf(temp / "a.mov.vlpart").left(3), "one");
    EXPECT_EQ(bytesOf(temp / "a.mov.3.vlpart").left(3), "two");
    // The fourth file is finished first on purpose: names are given out on completion, so it gets
    // a.mov and the first entry becomes "a 2.mov".
    chunk(3, 3, "TWO");
    chunk(0, 3, "ONE");
    expectNext(Kind::ack);
    hangUp();
    const ReceiveEnding& ended = ending();
    ASSERT_TRUE(ended.saved);
    EXPECT_EQ(*ended.saved, urls({temp / "b", temp / "c", temp / "a.mov", temp / "a 2.mov"}));
    EXPECT_EQ(bytesOf(temp / "a.mov"), "twoTWO");
    EXPECT_EQ(bytesOf(temp / "a 2.mov"), "oneONE");
}

TEST_F(ReceiveFiles, AGapInOrderIsAskedForBeforeThePieceAndAResentPieceKeepsThePosition)
{
    const LogWatch log;
    connect();
    offer({{"big", 2'097'152, 0}, {"small", 1000, 0}});
    chunk(0, 0, pattern(kPiece));
    // Skips two pieces. The receiver expected 262,144, so it asks for everything from there up to
    // 786,432.
    chunk(0, 786'432, pattern(kPiece));
    EXPECT_EQ(expectNext(Kind::resend), resend({{0, 262'144, 786'432}}));
    EXPECT_TRUE(log.has("receive: asked again for 1 pieces from file 1 at 262144"));
    // The next file's start: the rest of the first, nothing of the second.
    chunk(1, 0, pattern(100));
    // The first file was received up to 1,048,576, so only its tail is asked for. The earlier gap
    // was requested before and is not repeated here.
    EXPECT_EQ(expectNext(Kind::resend), resend({{0, 1'048'576, 2'097'152}}));
    // Marked as sent again, so it fills its gap without moving the position. If it did move it,
    // the piece after it would look like a jump and cause another request.
    chunk(0, 262'144, pattern(kPiece), true);
    chunk(1, 100, pattern(100));
    // Nothing was asked in between: the next message answers the done.
    done();
    // A done is answered with all that is still missing, asked for before or not: the unfilled
    // half of the first gap, the tail of the first file and the end of the second.
    EXPECT_EQ(expectNext(Kind::resend), resend({{0, 524'288, 786'432}, {0, 1'048'576, 2'097'152}, {1, 200, 1000}}));
}

// One piece to send and whether it must be accepted. The offset is unsigned so that a value with
// the top bit set can be written down.
struct PieceCase {
    const char* name;
    int file;
    quint64 offset;
    qint64 length;
    bool accepted;
};

class ReceivedPieces : public ReceiveTest, public testing::WithParamInterface<PieceCase> {};

TEST_P(ReceivedPieces, APieceMustLieInsideAnOfferedFile)
{
    const PieceCase& piece = GetParam();
    connect();
    offer({{"a", 10, 0}, {"b", 4, 0}});
    // Packed by hand to reach values no well-formed sender uses. The leading 0 marks a piece sent
    // for the first time.
    send(Kind::chunk, packFields({{0, 1}, {quint64(piece.file), 4}, {piece.offset, 8}}, QByteArray(piece.length, 'z')));
    if (piece.accepted) {
        // The bytes before it are asked for first, then it is written.
        EXPECT_EQ(expectNext(Kind::resend), resend({{0, 0, 4}}));
        ASSERT_TRUE(waitForReports(2));
        // Only the written bytes count as done, not the four skipped before them.
        EXPECT_EQ(reports.last().done, piece.length);
        // Still running: a done is answered with what is missing.
        done();
        EXPECT_EQ(expectNext(Kind::resend), resend({{0, 0, 4}, {1, 0, 4}}));
    } else {
        EXPECT_TRUE(failedWith(ending(), Failure::protocolError("more data than announced")));
    }
}

// The files hold 10 and 4 bytes. Offset 4 with 6 bytes ends exactly at 10 and passes, offset 5
// ends at 11 and fails. Index 2 is one past the last file, and the large offset would be negative
// as a signed number, which a check of the upper end alone would let through. The last argument
// turns each name into a test name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(ReceiveFiles, ReceivedPieces,
                         testing::Values(PieceCase{"endsAtTheSize", 0, 4, 6, true},
                                         PieceCase{"oneByteMore", 0, 5, 6, false},
                                         PieceCase{"startsAtTheEnd", 0, 10, 1, false},
                                         PieceCase{"empty", 0, 2, 0, false},
                                         PieceCase{"unknownFile", 2, 0, 1, false},
                                         PieceCase{"topBitOffset", 1, 0x8000'0000'0000'0000ULL, 1, false}),
                         [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

TEST_F(ReceiveFiles, APieceReceivedTwiceIsWrittenAndCountedOnce)
{
    connect();
    offer({{"a", 6, 0}});
    chunk(0, 0, "abc");
    ASSERT_TRUE(waitForReports(2));
    // Different bytes for a range already held: the first ones stay on disk.
    chunk(0, 0, "XYZ", true);
    chunk(0, 3, "def");
    expectNext(Kind::ack);
    QList<qint64> done;
    for (const Progress& report : reports)
        done.append(report.done);
    // The repeated piece gives no report of its own, so the count goes from 3 straight to 6.
    EXPECT_EQ(done, (QList<qint64>{0, 3, 6}));
    hangUp();
    ASSERT_TRUE(ending().saved);
    EXPECT_EQ(bytesOf(temp / "a"), "abcdef");
}

TEST_F(ReceiveFiles, ThirteenDamagedFramesInARowStopTheRunWhateverArrived)
{
    connect();
    offer({{"a", 100, 0}});
    for (int piece = 0; piece < 20; ++piece)
        chunk(0, piece, "p");
    // Thirteen in a row is the limit under test. The total allowance, 4 × 20 + 64 = 144, is far
    // off and can't be what stops the run.
    damaging.damageNext = 13;
    for (int frame = 0; frame < 13; ++frame)
        send(Kind::fileEnd);
    // 20 intact frames and 13 damaged ones make 33.
    EXPECT_TRUE(failedWith(ending(), Failure::garbled(13, 33)));
    // What arrived intact is kept for the next transfer.
    EXPECT_EQ(raw(temp / "a.vlpart", "user.io.velloran.transfer.prefix"), "20");
}

TEST_F(ReceiveFiles, DamageBeyondFourPerPieceAndSixtyFourStopsTheRunEvenWithIntactFramesBetween)
{
    connect();
    offer({{"a", 1000, 0}});
    for (int piece = 0; piece < 10; ++piece)
        chunk(0, piece * 10, pattern(10));
    // The allowance is 4 × 10 + 64 = 104, so the 105th damaged frame is one too many. An intact
    // frame after each twelfth keeps the row below 13, so the other limit does not end the run
    // first.
    for (int frame = 1; frame <= 105; ++frame) {
        damaging.damageNext = 1;
        send(Kind::fileEnd);
        if (frame % 12 == 0)
            send(Kind::fileEnd);
    }
    const ReceiveEnding& ended = ending();
    // The total is the 10 pieces plus the 105 damaged frames; the intact frames sent in between
    // are not part of it.
    EXPECT_TRUE(failedWith(ended, Failure::garbled(105, 115)));
    EXPECT_TRUE(ended.failure->message().contains("105 of 115 pieces arrived broken"));
}

TEST_F(ReceiveFiles, TheSixtyFirstDoneWithPiecesMissingStopsTheRun)
{
    connect();
    offer({{"a", 10, 0}});
    // Each done is answered with a request that this sender ignores.
    for (quint32 round = 1; round <= 61; ++round)
        done(round);
    EXPECT_TRUE(failedWith(ending(), Failure::protocolError("the missing pieces never arrived")));
    int resends = 0;
    // Reads what the receiver had sent before it stopped: the same request for each of the first
    // 60 rounds and none for the last.
    while (const auto message = next()) {
        ASSERT_EQ(message->kind, Kind::resend);
        EXPECT_EQ(message->payload, resend({{0, 0, 10}}));
        ++resends;
    }
    EXPECT_EQ(resends, 60);
}

TEST_F(ReceiveFiles, WhilePausedNothingIsReadAndReadingResumesAfterThePoll)
{
    control.setPaused(true);
    connect();
    offer({{"a", 6, 0}});
    chunk(0, 0, "abcdef");
    ASSERT_TRUE(waitUntil([&] { return clock->sleeps().contains(150ms); }));
    // Real time passes here while the test clock stands still, which would give a receiver that
    // ignores the pause the chance to read the piece.
    QTest::qWait(200);
    EXPECT_EQ(reports.size(), 1) << "a piece was read while paused";
    // Still paused after a poll: it sleeps again. (Sleepers resume from the
    // event loop, so each advance waits for the last one's sleeper.)
    clock->advance(150ms);
    ASSERT_TRUE(waitUntil([&] { return clock->sleeps().count(150ms) == 2; }));
    EXPECT_EQ(reports.size(), 1);
    control.setPaused(false);
    clock->advance(150ms);
    expectNext(Kind::ack);
    EXPECT_EQ(reports.size(), 2);
    // Still two: once resumed, the receiver does not sleep again before it reads.
    EXPECT_EQ(clock->sleeps().count(150ms), 2);
}

TEST_F(ReceiveFiles, ACancelSavesThePrefixTellsTheSenderAndStops)
{
    const LogWatch log;
    connect();
    offer({{"a", 4 * 1'048'576, 0}});
    for (int piece = 0; piece < 5; ++piece)
        chunk(0, piece * kPiece, pattern(kPiece));
    // One report for the offer and five for the pieces, so all five are written before the cancel
    // is set.
    ASSERT_TRUE(waitForReports(6));
    control.setCancelled(true);
    send(Kind::fileEnd);
    EXPECT_TRUE(failedWith(ending(), Failure::cancelled()));
    expectNext(Kind::cancel);
    EXPECT_TRUE(log.has("stopped: " + Failure::cancelled().message()));
    // 5 × 262,144 = 1,310,720 is no whole number of mebibytes, so this value was written by the
    // stop itself.
    EXPECT_EQ(raw(temp / "a.vlpart", "user.io.velloran.transfer.prefix"), "1310720");
    EXPECT_EQ(bytesOf(temp / "a.vlpart").left(5 * kPiece), pattern(kPiece).repeated(5));
    EXPECT_FALSE(QFile::exists(temp / "a"));
}

TEST_F(ReceiveFiles, TheSendersCancelStopsTheRunAndKeepsWhatArrived)
{
    connect();
    offer({{"a", 10, 0}});
    chunk(0, 0, "abc");
    // Here the sender ends the run. The outcome is the same failure as for a local cancel, and the
    // three bytes are kept for a later transfer.
    send(Kind::cancel);
    EXPECT_TRUE(failedWith(ending(), Failure::cancelled()));
    EXPECT_EQ(raw(temp / "a.vlpart", "user.io.velloran.transfer.prefix"), "3");
}

TEST_F(ReceiveFiles, MessagesOfTheWrongKindStopTheRun)
{
    connect();
    offer({{"a", 10, 0}});
    // An ack travels from receiver to sender, so the receiver has no use for one and ends the run.
    send(Kind::ack);
    EXPECT_TRUE(failedWith(ending(), Failure::protocolError("unexpected ack")));
}

TEST_F(ReceiveFiles, ALateDoneIsAnsweredAndTheRunEndsFiveSecondsAfterTheAck)
{
    connect();
    offer({{"a", 3, 0}});
    chunk(0, 0, "abc");
    expectNext(Kind::ack);
    // A done that crossed the first ack on its way is not an error; it gets an ack again.
    done(1);
    expectNext(Kind::ack);
    // There is no hang-up in this test, so only the clock can end the run: 4.9 s is too early, and
    // 100 ms more reaches the five seconds. The short real wait gives the event loop time to show
    // an ending that came too soon.
    clock->advance(4900ms);
    QTest::qWait(50);
    EXPECT_FALSE(receiverEnded());
    clock->advance(100ms);
    const ReceiveEnding& ended = ending();
    ASSERT_TRUE(ended.saved) << ended.failure->message().toStdString();
    EXPECT_EQ(*ended.saved, urls({temp / "a"}));
}

// The sender's side of a resume. Each offset is limited to between 0 and the file's size, and the
// result is as long as the shorter list: of the four haves only three have a file. A negative size
// counts as 0, so 10 becomes 0 there.
TEST(StartOffsets, EachHaveIsClampedIntoItsFile)
{
    EXPECT_EQ(startOffsets({-5, 40, 900, 7}, {100, 100, 100}), (QList<qint64>{0, 40, 100}));
    EXPECT_EQ(startOffsets({10}, {-3, 5}), QList<qint64>{0});
    EXPECT_TRUE(startOffsets({}, {5}).isEmpty());
}

} // namespace
} // namespace tarnwick::DirectTransfer::test
