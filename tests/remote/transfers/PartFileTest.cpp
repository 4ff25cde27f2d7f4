/*
 * Checks how a partly received file is kept on disk and picked up again by a later transfer. The
 * data lies in a ".vlpart" file with two extended attributes: one names the offered version by
 * size and time, the other says how many leading bytes count as written. The first tests cover the
 * text forms and the byte range set alone; the later ones run a receiver over a loopback
 * connection, cut it off, and look at the disk or offer the same file again. A resume needs both
 * attributes to be present and to fit the new offer.
 */
#include "ReceiveLoopback.h"

#include "remote/transfers/ByteRangeSet.h"
#include "remote/transfers/PartFile.h"
#include "support/PrivateMounts.h"

#include <QFile>
#include <QFileInfo>

#include <sys/mount.h>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer::test {
namespace {

using PartFile = ReceiveTest;

// Four pieces make one mebibyte, the step at which the prefix attribute is renewed.
constexpr qint64 kPiece = 262'144;
// Holds "size:time" of the version the part belongs to, such as "100:123.5".
constexpr const char* kPartName = "user.io.velloran.transfer.part";
// Holds a decimal count of leading bytes that a later transfer need not send again.
constexpr const char* kPrefixName = "user.io.velloran.transfer.prefix";

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes repeat every 253 positions, which does not divide the piece size (262,144 leaves 36),
// so a piece written at a neighbour's offset does not match. The seed gives pieces or files
// different content.
QByteArray pattern(qint64 size, char seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 index = 0; index < size; ++index)
        bytes[index] = char((index * 13 + seed) % 253);
    return bytes;
}

// The text has to come out the same each time, since a part is matched by its version. Whole
// seconds keep ".0", other times use the fewest digits that read back to the same double, and very
// small or large ones use an exponent with a sign and at least two digits.
TEST(PartFileAttribute, SizeAndTheShortestTimeThatReadsBack)
{
    const struct {
        qint64 size;
        double mtime;
        const char* text;
    } cases[] = {
        {100, 123.5, "100:123.5"},
        {0, 0, "0:0.0"},
        {1'048'576, 86400.5, "1048576:86400.5"},
        {7, 86400, "7:86400.0"},
        {7, 86400.25, "7:86400.25"},
        {7, 1e-05, "7:1e-05"},
        {7, 0.1, "7:0.1"},
        {-3, 1.7e21, "-3:1.7e+21"},
        {7, 1'700'000'000.123456, "7:1700000000.123456"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(partAttribute(item.size, item.mtime), item.text) << item.text;
}

// The attribute can hold any bytes, so reading it is strict: one optional sign, then digits up to
// the end. A number one above the 64-bit maximum is no number, rather than wrapping to a negative
// one.
TEST(PartFilePrefix, OnlyASignAndDigitsThatFitAreANumber)
{
    const struct {
        const char* text;
        std::optional<qint64> number;
    } cases[] = {
        {"40", 40},
        {"+40", 40},
        {"-5", -5},
        {"0", 0},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"abc", std::nullopt},
        {"4a", std::nullopt},
        {" 40", std::nullopt},
        {"40 ", std::nullopt},
        {"+-5", std::nullopt},
        {"++5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(prefixNumber(item.text), item.number) << '"' << item.text << '"';
}

// The number is the zero-based position in the offer, not a count of repeats: the second a.mov is
// entry 3. Each entry thus gets its own part, and the same offer gives the same names again.
TEST(PartFileNames, ALaterOccurrenceOfAPathCarriesItsPosition)
{
    EXPECT_EQ(partNames({"a.mov", "Shots/b.mov", "c", "a.mov", "Shots/b.mov"}),
              (QList<QByteArray>{"a.mov.vlpart", "Shots/b.mov.vlpart", "c.vlpart", "a.mov.3.vlpart",
                                 "Shots/b.mov.4.vlpart"}));
}

// Ranges are half-open, and insert returns how many bytes were not held before. After 10–20 and
// 30–40, inserting 15–25 adds only 20–25, so 5; inserting 10–40 then fills 25–30, again 5.
TEST(ByteRangeSetTest, RangesMergeWhenTheyOverlapOrTouchAndCountOnlyNewBytes)
{
    ByteRangeSet set;
    EXPECT_EQ(set.insert(10, 20), 10);
    EXPECT_EQ(set.insert(30, 40), 10);
    EXPECT_EQ(set.insert(15, 25), 5);
    EXPECT_EQ(set.insert(10, 40), 5);
    EXPECT_EQ(set.missing(0, 50, 10), (QList<ByteRange>{{0, 10}, {40, 50}}));
    EXPECT_EQ(set.insert(40, 41), 1) << "touching the end";
    EXPECT_EQ(set.insert(5, 10), 5) << "touching the start";
    // An empty range adds nothing, and further down contains() holds for an empty range even
    // outside the held bytes.
    EXPECT_EQ(set.insert(7, 7), 0);
    EXPECT_EQ(set.first(), (ByteRange{5, 41}));
    EXPECT_EQ(set.missing(0, 50, 10), (QList<ByteRange>{{0, 5}, {41, 50}}));
    EXPECT_TRUE(set.contains(5, 41));
    EXPECT_FALSE(set.contains(4, 41));
    EXPECT_FALSE(set.contains(5, 42));
    EXPECT_TRUE(set.contains(45, 45));
}

TEST(ByteRangeSetTest, MissingPartsStayInsideTheAskedRangeAndStopAtTheLimit)
{
    ByteRangeSet set;
    // Holds 0–5, 10–15 and so on up to 90–95, which leaves a gap of five bytes after each.
    for (qint64 start = 0; start < 100; start += 10)
        set.insert(start, start + 5);
    // The gap 5–10 is cut to 7–10 by the asked start, and 20–23 is held already, so the answer
    // ends with 15–20.
    EXPECT_EQ(set.missing(7, 23, 10), (QList<ByteRange>{{7, 10}, {15, 20}}));
    EXPECT_TRUE(set.missing(2, 4, 10).isEmpty());
    // The last argument limits the number of gaps returned, lowest offsets first.
    EXPECT_EQ(set.missing(0, 100, 3), (QList<ByteRange>{{5, 10}, {15, 20}, {25, 30}}));
    EXPECT_EQ(set.missing(95, 120, 10), (QList<ByteRange>{{95, 120}}));
    EXPECT_EQ(ByteRangeSet().missing(0, 8, 10), (QList<ByteRange>{{0, 8}}));
    EXPECT_FALSE(ByteRangeSet().first());
}

TEST_F(PartFile, TheResumePointComesFromAPartOfTheSameVersionAndItsTrustedPrefix)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> version;
        std::optional<QByteArray> prefix;
        qint64 length;
        qint64 have;
    };
    // Each row is a part on disk and the resume point it must give for an offer of 100 bytes at
    // 123.5. An unreadable or negative prefix counts as 0. A prefix of 90 in a part of 70 bytes is
    // cut to 70, since the rest is not there, and a part of 120 bytes is longer than the file and
    // starts over.
    const Case cases[] = {
        {"prefix", "100:123.5", "40", 70, 40},
        {"plus", "100:123.5", "+40", 70, 40},
        {"noPrefix", "100:123.5", std::nullopt, 70, 0},
        {"emptyPrefix", "100:123.5", "", 70, 0},
        {"negative", "100:123.5", "-5", 70, 0},
        {"letters", "100:123.5", "abc", 70, 0},
        {"notUtf8", "100:123.5", "4\xff", 70, 0},
        {"beyondTheLength", "100:123.5", "90", 70, 70},
        {"otherTime", "100:123.0", "40", 70, 0},
        {"otherSize", "101:123.5", "40", 70, 0},
        {"noVersion", std::nullopt, "40", 70, 0},
        {"longer", "100:123.5", "40", 120, 0},
        {"whole", "100:123.5", "100", 100, 100},
    };
    QList<FileEntry> files;
    for (const Case& item : cases) {
        const QString part = temp.file(QString::fromLatin1(item.name) + ".vlpart", pattern(item.length));
        // An absent attribute and an empty one are separate cases, hence the optional: nothing is
        // set for the first.
        if (item.version)
            setRaw(part, kPartName, *item.version);
        if (item.prefix)
            setRaw(part, kPrefixName, *item.prefix);
        files.append({item.name, 100, 123.5});
    }
    connect();
    const Answer answer = offer(files);
    ASSERT_EQ(answer.have.size(), files.size());
    for (qsizetype index = 0; index < files.size(); ++index)
        EXPECT_EQ(answer.have[index], cases[index].have) << cases[index].name;
    // A part whose kept prefix is whole needs no piece: it is in place at
    // once, without its attributes.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(temp / "whole"); }));
    EXPECT_EQ(bytesOf(temp / "whole"), pattern(100));
    EXPECT_FALSE(raw(temp / "whole", kPartName));
    EXPECT_FALSE(raw(temp / "whole", kPrefixName));
}

TEST_F(PartFile, APartOfAnotherVersionIsReplacedByAFreshOneOnTheFirstPiece)
{
    const QString part = temp.file("a.mov.vlpart", QByteArray(70, 'x'));
    // Same size, other time: the version differs, so the prefix of 70 must not be used although it
    // fits the part.
    setRaw(part, kPartName, "100:99.0");
    setRaw(part, kPrefixName, "70");
    connect();
    EXPECT_EQ(offer({{"a.mov", 100, 123.5}}).have, QList<qint64>{0});
    EXPECT_EQ(bytesOf(part), QByteArray(70, 'x')) << "untouched until a piece arrives";
    chunk(0, 0, "0123456789");
    ASSERT_TRUE(waitForReports(2));
    // Ten bytes and not 70: the old content is gone rather than overwritten at its start.
    EXPECT_EQ(bytesOf(part), "0123456789");
    EXPECT_EQ(raw(part, kPartName), "100:123.5");
    // The new part starts with a prefix of 0, and ten bytes do not reach the next mebibyte, where
    // it would be renewed.
    EXPECT_EQ(raw(part, kPrefixName), "0");
}

TEST_F(PartFile, ThePrefixIsWrittenAtOpenAtEachMebibyteAndAtTheStop)
{
    connect();
    offer({{"a.mov", 4 * 1'048'576, 5.0}});
    const QString part = temp / "a.mov.vlpart";
    QList<std::optional<QByteArray>> prefixes;
    for (int piece = 0; piece < 6; ++piece) {
        chunk(0, piece * kPiece, pattern(kPiece, char(piece)));
        // One report comes with the accepted offer, before any piece, so piece number n (from 0)
        // is done at report n + 2.
        ASSERT_TRUE(waitForReports(piece + 2));
        prefixes.append(raw(part, kPrefixName));
    }
    // The fourth piece completes 4 × 262,144 = 1,048,576 bytes; the two after it leave the
    // attribute alone.
    EXPECT_EQ(prefixes, (QList<std::optional<QByteArray>>{"0", "0", "0", "1048576", "1048576", "1048576"}));
    hangUp();
    EXPECT_EQ(ending().failure, Failure::closed());
    // Stopping writes the exact count: 6 × 262,144 = 1,572,864. Without that the last two pieces
    // would have to be sent again.
    EXPECT_EQ(raw(part, kPrefixName), "1572864");
    EXPECT_EQ(raw(part, kPartName), "4194304:5.0");
}

TEST_F(PartFile, AFileCutOffResumesFromWhereItStoppedAndArrivesWhole)
{
    const qint64 size = 10 * 1'048'576;
    const QByteArray content = pattern(size, 3);
    const FileEntry entry{"Shots/day1/a.mov", size, 1'600'000'000.5};
    connect();
    offer({entry});
    // 3,670,016 is 14 pieces, three and a half mebibytes, so the resume point checked below can't
    // come from a mebibyte mark. With the report of the offer this makes the 15 waited for.
    for (qint64 at = 0; at < 3'670'016; at += kPiece)
        chunk(0, at, content.mid(at, kPiece));
    ASSERT_TRUE(waitForReports(15));
    hangUp();
    EXPECT_EQ(ending().failure, Failure::closed());
    const QString part = temp / "Shots/day1/a.mov.vlpart";
    EXPECT_EQ(QFileInfo(part).size(), 3'670'016);
    EXPECT_EQ(raw(part, kPrefixName), "3670016");

    // The same file offered again.
    ReceiveHarness again;
    // A second receiver with a connection of its own; the folder is all it shares with the first,
    // so what it knows comes from the disk.
    again.acceptInto = fileURL(temp.path());
    again.connect();
    EXPECT_EQ(again.offer({entry}).have, QList<qint64>{3'670'016});
    // Sends just the remaining 26 pieces. The first 14 must come from the part, or the content
    // compared below would be wrong.
    for (qint64 at = 3'670'016; at < size; at += kPiece)
        again.chunk(0, at, content.mid(at, kPiece));
    again.expectNext(ReceiveHarness::Kind::ack);
    again.hangUp();
    const ReceiveEnding& ended = again.ending();
    ASSERT_TRUE(ended.saved);
    EXPECT_EQ(*ended.saved, QList<QUrl>{fileURL(temp / "Shots/day1/a.mov")});
    EXPECT_EQ(bytesOf(temp / "Shots/day1/a.mov"), content);
    // The part became the finished file, so none is left beside it.
    EXPECT_FALSE(QFile::exists(part));
}

TEST_F(PartFile, ADoneAsksForTheFirstTwoHundredGapsInFileAndOffsetOrder)
{
    connect();
    offer({{"a", 300, 0}, {"b", 200, 0}});
    // Every other byte of both files, sent again so no gap is asked yet:
    // 150 gaps in the first, 100 in the second.
    for (qint64 at = 0; at < 300; at += 2)
        chunk(0, at, "x", true);
    for (qint64 at = 0; at < 200; at += 2)
        chunk(1, at, "y", true);
    // There are 150 + 100 = 250 gaps, more than one request may carry.
    done();
    QList<std::tuple<int, qint64, qint64>> asks;
    for (qint64 at = 1; at < 300; at += 2)
        asks.append({0, at, at + 1});
    for (qint64 at = 1; at < 200; at += 2)
        asks.append({1, at, at + 1});
    // Keeps all 150 gaps of the first file and the first 50 of the second.
    asks.resize(200);
    EXPECT_EQ(expectNext(Kind::resend), resend(asks));
}

TEST_F(PartFile, AVolumeWithoutUserAttributesStillReceivesButNeverResumesNorTakesAnUnmarkedPart)
{
    // The mount below needs a mount namespace of the test's own, or it would appear on the whole
    // machine.
    if (!tarnwick::test::inPrivateMounts())
        GTEST_SKIP() << "mounting is refused here";
    const QString bare = temp.folder("bare");
    // ramfs serves as a volume that refuses user attributes, so neither the version nor the prefix
    // can be stored.
    ASSERT_EQ(::mount("ramfs", QFile::encodeName(bare).constData(), "ramfs", 0, nullptr), 0);
    acceptInto = fileURL(bare);
    connect();
    EXPECT_EQ(offer({{"a", 100, 7.0}}).have, QList<qint64>{0});
    chunk(0, 0, pattern(50));
    ASSERT_TRUE(waitForReports(2));
    hangUp();
    EXPECT_EQ(ending().failure, Failure::closed());
    // The 50 bytes stay on disk after the hang-up, which gives the second run a part it could
    // wrongly take over.
    EXPECT_EQ(QFileInfo(bare + "/a.vlpart").size(), 50);

    ReceiveHarness again;
    again.acceptInto = fileURL(bare);
    again.connect();
    // Without a version attribute the old part can't be matched to this offer, so the answer is 0
    // and the whole file is sent again.
    EXPECT_EQ(again.offer({{"a", 100, 7.0}}).have, QList<qint64>{0});
    again.chunk(0, 0, pattern(100));
    again.expectNext(ReceiveHarness::Kind::ack);
    again.hangUp();
    ASSERT_TRUE(again.ending().saved);
    EXPECT_EQ(bytesOf(bare + "/a"), pattern(100));
    // Nothing marks the old part as one of ours: it stays, and the new one
    // took a free name beside it.
    EXPECT_EQ(bytesOf(bare + "/a.vlpart"), pattern(50));
    ::umount2(QFile::encodeName(bare).constData(), MNT_DETACH);
}

} // namespace
} // namespace tarnwick::DirectTransfer::test
