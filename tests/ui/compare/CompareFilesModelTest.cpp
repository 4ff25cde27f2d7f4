/*
 * Runs CompareFilesModel over real files and checks its report, the texts made from it, its phases
 * and its errors. Most tests write a.bin and b.bin, then let compared() start a run and turn the
 * event loop until running() is false. The tests that end a run early place a HeldCall on the
 * reading of a.bin before run(), so that the stop or the destruction comes while a block is surely
 * being read, and only then let the reader go on.
 */
#include "ui/compare/CompareFilesModel.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "support/TempFolder.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Also the length of the blocks in which the files are read, so a file of 3 MiB takes three reads
// of data.
constexpr qint64 kMiB = 1024 * 1024;
using Kind = CompareFilesModel::Status::Kind;
using Phase = CompareFilesModel::Phase;

using test::HeldCall;

class CompareFilesModelTest : public test::TempFolderTest {
protected:
    QUrl a() const { return fileURL(temp / u"a.bin"_s); }
    QUrl b() const { return fileURL(temp / u"b.bin"_s); }

    // Runs a fresh model over a.bin and b.bin to its end.
    CompareFilesModel& compared()
    {
        // The assignment destroys the model of an earlier call, so a reference returned by that
        // call must not be used any more.
        model = std::make_unique<CompareFilesModel>(a(), b());
        model->run();
        finish();
        return *model;
    }
    void finish() { EXPECT_TRUE(test::spinUntil([this] { return !model->running(); }, std::chrono::seconds(30))); }

    // The letters repeat every 23 bytes, so bytes taken from a wrong offset differ from the
    // expected ones unless the shift is a multiple of 23. The array may start uninitialized
    // because the loop writes each byte.
    static QByteArray run(qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 23);
        return bytes;
    }
    // Works on its own copy. The XOR with a nonzero value changes each byte named once; naming an
    // offset twice would restore the byte.
    static QByteArray changed(QByteArray bytes, std::initializer_list<qint64> offsets)
    {
        for (const qint64 at : offsets)
            bytes[at] = char(bytes[at] ^ 0x5a);
        return bytes;
    }

    // Held by pointer so that a test can replace the model, or destroy it in the middle of a run.
    std::unique_ptr<CompareFilesModel> model;
};

TEST_F(CompareFilesModelTest, ANewModelShowsComparingBeforeItsFirstRun)
{
    temp.file(u"a.bin"_s, "x");
    temp.file(u"b.bin"_s, "x");
    // No run() is called: running() is already true, so a view made before the first run has
    // something to show. Waiting for the end without calling run() would only time out.
    const CompareFilesModel fresh(a(), b());
    EXPECT_TRUE(fresh.running());
    EXPECT_EQ(fresh.phase(), Phase::comparing);
    EXPECT_EQ(CompareFilesModel::phaseWord(*fresh.phase()), u"COMPARING"_s);
    EXPECT_EQ(fresh.status().title, u"Comparing…"_s);
    EXPECT_EQ(fresh.status().lines, QStringList{u"Reading both files byte by byte."_s});
    EXPECT_EQ(fresh.footerHint(), u"Comparing…"_s);
}

// Each case: two real files, what the sheet's summary and the page's status
// card say of them, and the head's word.
TEST_F(CompareFilesModelTest, EachPairReadsAsItsSummaryAndStatus)
{
    struct Case {
        const char* name;
        QByteArray left;
        QByteArray right;
        QString summary;
        Kind kind;
        QStringList lines;
        // Set only where the sizes differ but no shared byte does. An empty file against five
        // bytes qualifies, since a shared part of length zero holds no difference.
        std::optional<QString> sharedNote;
    };
    const QString shared = u"The shared part is identical; the longer file simply continues."_s;
    // In the last case the bytes at 26, 27 and 40 differ within the shared 64, so the count is 3
    // and the first offset prints as 0000001A. The 16 bytes beyond the shorter file show up only
    // in the size part and are not counted as differing.
    const QList<Case> cases{
        {"two empty files", {}, {}, u"Files are identical."_s, Kind::identical, {u"Every byte matches · 0 B"_s}, {}},
        {"a prefix", run(10), run(12), u"sizes differ: 10 B vs 12 B"_s, Kind::different,
         {u"Sizes differ: 10 B vs 12 B"_s, shared}, shared},
        {"empty against not", {}, run(5), u"sizes differ: 0 B vs 5 B"_s, Kind::different,
         {u"Sizes differ: 0 B vs 5 B"_s, shared}, shared},
        {"one byte at 2", run(40), changed(run(40), {2}),
         u"First difference at offset 00000002 (2) · 1 byte differ in the shared part"_s, Kind::different,
         {u"First difference at 00000002 (byte 2)"_s, u"1 byte differ in the shared part"_s}, {}},
        {"all three parts", run(64), changed(run(80), {26, 27, 40}),
         u"First difference at offset 0000001A (26) · 3 bytes differ in the shared part · sizes differ: 64 B vs 80 B"_s,
         Kind::different,
         {u"First difference at 0000001A (byte 26)"_s, u"3 bytes differ in the shared part"_s,
          u"Sizes differ: 64 B vs 80 B"_s},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.file(u"a.bin"_s, c.left);
        temp.file(u"b.bin"_s, c.right);
        const CompareFilesModel& files = compared();
        ASSERT_TRUE(files.report());
        EXPECT_EQ(files.report()->summary(), c.summary);
        EXPECT_EQ(files.status().kind, c.kind);
        EXPECT_EQ(files.status().lines, c.lines);
        EXPECT_EQ(files.sharedPartNote(), c.sharedNote);
        EXPECT_EQ(files.phase(), c.kind == Kind::identical ? Phase::identical : Phase::different);
        EXPECT_EQ(files.footerHint(), u"Read-only — files are not changed"_s);
        EXPECT_FALSE(files.error());
    }
}

TEST_F(CompareFilesModelTest, SamplesOpenAroundDifferencesAndStopAtEight)
{
    temp.file(u"a.bin"_s, run(200));
    // The window opens 4 bytes before the first difference, at 100 - 4 = 96, and holds 16 bytes,
    // 96 to 111. The change at 111 is its last byte, so it still opens no second sample.
    temp.file(u"b.bin"_s, changed(run(200), {100, 101, 111}));
    const CompareFilesModel& one = compared();
    ASSERT_EQ(one.report()->samples.size(), 1) << "101 and 111 fall into the window opened at 100";
    EXPECT_EQ(one.report()->samples[0].offset, 96);
    EXPECT_EQ(CompareFilesModel::offsetText(96), u"00000060"_s);
    EXPECT_EQ(one.report()->samples[0].left, run(200).mid(96, 16));
    EXPECT_EQ(one.badgeText(), u"1 shown"_s);
    EXPECT_FALSE(one.footnote());

    // With all 120 bytes differing, the first window covers 0 to 15. The next difference outside
    // it is 16, whose window opens at 12, so the starts advance by 12. The eighth covers 84 to 99;
    // the bytes from 100 on get no sample but are still counted in differingBytes.
    QByteArray every = run(120);
    for (char& byte : every)
        byte = char(~byte);
    temp.file(u"b.bin"_s, every);
    temp.file(u"a.bin"_s, run(120));
    const CompareFilesModel& all = compared();
    QList<qint64> offsets;
    for (const FileDiff::Sample& sample : all.report()->samples) {
        offsets.append(sample.offset);
        EXPECT_EQ(sample.left.size(), 16);
    }
    EXPECT_EQ(offsets, (QList<qint64>{0, 12, 24, 36, 48, 60, 72, 84}));
    EXPECT_EQ(all.report()->differingBytes, 120);
    EXPECT_EQ(all.footnote(), u"Only the first 8 differences are shown."_s);
    EXPECT_EQ(all.badgeText(), u"8 shown"_s);
}

TEST_F(CompareFilesModelTest, ASampleEndsAtABlockBorderAndTheNextBlockOpensItsOwn)
{
    temp.file(u"a.bin"_s, run(kMiB + 64));
    // The first difference opens its window 4 bytes earlier, at kMiB - 7, and the block's end cuts
    // it to 7 bytes. The second is the first byte of the next block, so its window cannot reach
    // back and starts at kMiB itself.
    temp.file(u"b.bin"_s, changed(run(kMiB + 64), {kMiB - 3, kMiB}));
    const CompareFilesModel& border = compared();
    ASSERT_EQ(border.report()->samples.size(), 2);
    EXPECT_EQ(border.report()->samples[0].offset, kMiB - 7);
    EXPECT_EQ(border.report()->samples[0].left.size(), 7);
    // Two digits for each of 7 bytes and 6 spaces between them make 20 characters.
    EXPECT_EQ(CompareFilesModel::hexLine(border.report()->samples[0].left).size(), 7 * 3 - 1)
        << "the hex line ends with its last byte";
    EXPECT_EQ(border.report()->samples[1].offset, kMiB);
}

TEST_F(CompareFilesModelTest, AMissingFileFailsWithTheSystemsSentence)
{
    // Only a.bin is written, so opening b.bin fails and its name must appear in the message.
    temp.file(u"a.bin"_s, "here");
    const CompareFilesModel& missing = compared();
    ASSERT_TRUE(missing.error());
    EXPECT_TRUE(missing.error()->contains(u"b.bin"_s)) << missing.error()->toStdString();
    EXPECT_TRUE(missing.error()->contains(u"No such file or directory"_s)) << missing.error()->toStdString();
    EXPECT_FALSE(missing.report());
    EXPECT_EQ(missing.phase(), Phase::failed);
    EXPECT_EQ(missing.status().kind, Kind::failed);
    EXPECT_EQ(missing.status().title, u"Couldn't compare"_s);
    EXPECT_EQ(missing.status().lines, QStringList{*missing.error()});
    EXPECT_EQ(missing.footerHint(), u"Check that both files are readable"_s);
}

// 4 GiB and 2 bytes each, sparse: the page prints the offset in full.
TEST_F(CompareFilesModelTest, ADifferenceBeyondFourGibibytesPrintsMoreThanEightDigits)
{
    constexpr qint64 kSize = (qint64(1) << 32) + 2;
    for (const auto& [name, byte] : {std::pair{"a.bin", 'x'}, std::pair{"b.bin", 'y'}}) {
        // Opened through the system calls because ftruncate sets the full length without writing
        // data; the holes read as zeros and match in both files.
        const int fd = ::open(nativePath(temp / QString::fromLatin1(name)).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        // The byte lands at kSize - 2 = 4294967296, which is 100000000 in hexadecimal, the first
        // offset with nine digits. The byte after it stays zero in both files.
        ASSERT_EQ(::pwrite(fd, &byte, 1, kSize - 2), 1);
        ::close(fd);
    }
    const CompareFilesModel& far = compared();
    ASSERT_TRUE(far.report());
    EXPECT_EQ(far.status().lines.first(), u"First difference at 100000000 (byte 4294967296)"_s);
    // The sample starts exactly at the difference and not 4 bytes before it, because 4 GiB is a
    // multiple of the block length and a window does not cross into the block before.
    EXPECT_EQ(CompareFilesModel::offsetText(far.report()->samples.first().offset), u"100000000"_s);
}

TEST_F(CompareFilesModelTest, AStopInTheFirstRunFailsWithoutAReport)
{
    temp.file(u"a.bin"_s, run(3 * kMiB));
    temp.file(u"b.bin"_s, run(3 * kMiB));
    // The first counted call is the open and the second reads the first block, so the hold catches
    // the reader with no block finished. It must be in place before run(), or the reader could
    // pass it.
    HeldCall held(FileSystemFaults::Call::windowRead, temp / u"a.bin"_s, 2);
    model = std::make_unique<CompareFilesModel>(a(), b());
    model->run();
    ASSERT_TRUE(held.waitEntered());
    // The stop is asked for while the read is still held; releasing first would let a quick reader
    // finish the files and leave a full report.
    model->stop();
    held.release();
    finish();
    EXPECT_EQ(model->error(), u"Stopped before the end."_s);
    EXPECT_FALSE(model->report()) << "the part compared before the stop is not a result";
    EXPECT_EQ(model->phase(), Phase::failed);
    EXPECT_EQ(model->status().title, u"Couldn't compare"_s);
    EXPECT_EQ(model->footerHint(), u"Check that both files are readable"_s);
}

TEST_F(CompareFilesModelTest, AStoppedRerunKeepsTheEarlierReport)
{
    temp.file(u"a.bin"_s, run(3 * kMiB));
    temp.file(u"b.bin"_s, changed(run(3 * kMiB), {5}));
    CompareFilesModel& files = compared();
    // A copy, since the comparison below must not depend on the model's own report staying
    // unchanged.
    const FileDiff::Report earlier = *files.report();
    {
        // The inner scope ends the hold: the reader is let go when held is destroyed, before
        // finish() waits for the run to end.
        HeldCall held(FileSystemFaults::Call::windowRead, temp / u"a.bin"_s, 2);
        files.run();
        EXPECT_FALSE(files.error());
        EXPECT_EQ(files.report(), earlier) << "the report stays while a rerun reads";
        ASSERT_TRUE(held.waitEntered());
        files.stop();
    }
    finish();
    EXPECT_EQ(files.report(), earlier);
    // Report and error are both present after a stopped rerun. The status follows the error, so a
    // reader of the report must not take its presence to mean that the last run succeeded.
    EXPECT_EQ(files.error(), u"Stopped before the end."_s);
    EXPECT_EQ(files.status().kind, Kind::failed);
}

// Closing the view ends the model: the reading stops after the block under
// way instead of going on through both files.
TEST_F(CompareFilesModelTest, DestroyingTheModelStopsTheReading)
{
    temp.file(u"a.bin"_s, run(4 * kMiB));
    temp.file(u"b.bin"_s, run(4 * kMiB));
    HeldCall held(FileSystemFaults::Call::windowRead, temp / u"a.bin"_s, 2);
    model = std::make_unique<CompareFilesModel>(a(), b());
    model->run();
    ASSERT_TRUE(held.waitEntered());
    model.reset();
    held.release();
    // With the model gone there is no running() to ask, so the test waits for the worker threads
    // themselves before it reads the call count.
    ASSERT_TRUE(workPool().waitForDone(30000));
    EXPECT_EQ(held.calls(), 2) << "the open and one block, not all four and the end";
}

TEST(CompareFilesTexts, HexLinesAndOffsets)
{
    // The length is given because the data starts with a zero byte; without it the array would end
    // there and be empty.
    EXPECT_EQ(CompareFilesModel::hexLine(QByteArray("\x00\x4a\xff", 3)), u"00 4A FF"_s);
    EXPECT_EQ(CompareFilesModel::hexLine({}), QString());
    // Eight digits are the least width, filled with zeros; a larger offset grows instead of being
    // cut.
    EXPECT_EQ(CompareFilesModel::offsetText(0x1a), u"0000001A"_s);
    EXPECT_EQ(CompareFilesModel::offsetText(qint64(1) << 32), u"100000000"_s);
}

} // namespace
} // namespace tarnwick
