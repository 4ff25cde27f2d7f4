/*
 * Checks a byte-by-byte comparison of two files: what its report holds, how differing bytes are
 * gathered into samples, and which files are refused. Test files are written into a temporary
 * folder and compared, and the Report is inspected; a refusal is caught as PosixError and turned
 * into an error number and text. ReadCalls steps into the reads of one path to fail them, to stop
 * the comparison midway or just to count them. The fixture's cancel flag is shared by the
 * comparisons of one test, so once it is set, later ones in that test are stopped too.
 */
#include "files/compare/FileDiff.h"

#include "core/jobs/CancelFlag.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FileDiff {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Answers the read calls of one path: `answer` gets the count of calls so
// far (the open is the first, each chunk read one more) and gives the error.
class ReadCalls : public FileSystemFaults {
public:
    // The object is only declared, not handed to the comparison: it acts while it is alive, so a
    // test that compares again without it gives it a block of its own.
    ReadCalls(QString path, std::function<int(int)> answer) : path_(std::move(path)), answer_(std::move(answer)) {}

    // Other calls and other paths get 0, no error, and are not counted, so a test watching
    // left.bin sees the numbers of that file alone.
    int error(Call call, const QString& path) override
    {
        // Counted up before the answer is asked, so the open is call 1 and the nth chunk is call n
        // + 1.
        return call == Call::windowRead && path == path_ ? answer_(++calls_) : 0;
    }

private:
    QString path_;
    std::function<int(int)> answer_;
    // Atomic, so the count holds even when reads come from several threads.
    std::atomic<int> calls_ = 0;
};

class FileDiffTest : public test::TempFolderTest {
protected:
    // Two files of `size` bytes of a repeating run, the right one with the
    // bytes at `offsets` changed.
    void pair(qint64 size, const QList<qint64>& offsets)
    {
        QByteArray content(size, Qt::Uninitialized);
        // The run is 23 bytes long, which divides neither 16 nor 1 MiB, so a chunk or sample taken
        // one step off would show other bytes.
        for (qint64 i = 0; i < size; ++i)
            content[i] = char('a' + i % 23);
        temp.file(u"left.bin"_s, content);
        // XOR with a nonzero value changes any byte ('a', 0x61, becomes 0x3b), but an offset
        // listed twice would be changed back. The left file is already written by now and keeps
        // the plain run.
        for (const qint64 offset : offsets)
            content[offset] = char(content[offset] ^ 0x5a);
        temp.file(u"right.bin"_s, content);
    }
    Report compared(int maxSamples = 8) const
    {
        return compare(fileURL(temp / u"left.bin"_s), fileURL(temp / u"right.bin"_s), maxSamples, cancel);
    }
    // The error number comparing `left` with `right` throws, and its text.
    static std::pair<int, QString> refusal(const QString& left, const QString& right)
    {
        // A flag of its own, so a refusal does not depend on whether the fixture's flag was set.
        const CancelFlag never;
        try {
            compare(fileURL(left), fileURL(right), 8, never);
        } catch (const PosixError& failure) {
            return {failure.code(), failure.message()};
        }
        // Error 0 means the two files were accepted and compared to the end.
        return {0, {}};
    }
    // The expected `differing` list of a sample: `length` entries, true at the positions in `set`,
    // which count from the sample's start and not the file's.
    static QList<bool> flags(std::initializer_list<int> set, int length)
    {
        QList<bool> all(length, false);
        for (const int at : set)
            all[at] = true;
        return all;
    }

    CancelFlag cancel;
};

TEST_F(FileDiffTest, TwoEmptyFilesAreIdentical)
{
    temp.file(u"left.bin"_s);
    temp.file(u"right.bin"_s);
    const Report report = compared();
    // Equal to a default report: both sizes 0, no first difference, no samples.
    EXPECT_EQ(report, Report{});
    EXPECT_EQ(report.summary(), u"Files are identical."_s);
}

TEST_F(FileDiffTest, AppendedBytesOnlyMakeTheSizesDiffer)
{
    temp.file(u"left.bin"_s, "frame data");
    temp.file(u"right.bin"_s, "frame data and more");
    const Report report = compared();
    // Only the 10 bytes both files have are compared; the 9 appended ones count in the size but
    // not as differing bytes.
    EXPECT_EQ(report.leftSize, 10);
    EXPECT_EQ(report.rightSize, 19);
    EXPECT_FALSE(report.firstDifference);
    EXPECT_EQ(report.differingBytes, 0);
    EXPECT_TRUE(report.samples.isEmpty());
    EXPECT_EQ(report.summary(), u"sizes differ: 10 B vs 19 B"_s);
}

TEST_F(FileDiffTest, DifferencesAtTheStartShareOneSampleFromOffsetZero)
{
    pair(4096, {0, 1, 2});
    const Report report = compared();
    EXPECT_EQ(report.firstDifference, 0);
    EXPECT_EQ(report.differingBytes, 3);
    ASSERT_EQ(report.samples.size(), 1);
    const Sample& sample = report.samples[0];
    // A sample starts 4 bytes before its difference, but not before the file does: for offset 0 it
    // stays at 0, so the flags sit at 0, 1 and 2.
    EXPECT_EQ(sample.offset, 0);
    EXPECT_EQ(sample.left.size(), 16);
    EXPECT_EQ(sample.right.size(), 16);
    EXPECT_EQ(sample.differing, flags({0, 1, 2}, 16));
    EXPECT_EQ(sample.left.left(4), "abcd");
    EXPECT_EQ(sample.right.mid(3), sample.left.mid(3));
}

TEST_F(FileDiffTest, ADifferenceInsideAnEarlierSampleIsFlaggedThereAndStartsNone)
{
    pair(64 * 1024, {10, 20, 30});
    const Report report = compared();
    EXPECT_EQ(report.differingBytes, 3);
    ASSERT_EQ(report.samples.size(), 2);
    // The difference at 10 opens a sample at 10 - 4 = 6 that covers offsets 6 to 21. The one at 20
    // falls inside, at 20 - 6 = 14; the one at 30 does not, and opens the next at 26.
    EXPECT_EQ(report.samples[0].offset, 6);
    EXPECT_EQ(report.samples[0].differing, flags({4, 14}, 16));
    EXPECT_EQ(report.samples[1].offset, 26);
    EXPECT_EQ(report.samples[1].differing, flags({4}, 16));
}

TEST_F(FileDiffTest, SamplesStopAtTheLimitWhileEveryDifferenceIsCounted)
{
    QList<qint64> offsets;
    // Differences 100 bytes apart can't share a 16-byte sample, so each of the 655 would get its
    // own if the limit allowed it.
    for (qint64 at = 50; at < 64 * 1024; at += 100)
        offsets.append(at);
    pair(64 * 1024, offsets);
    const Report report = compared(8);
    EXPECT_EQ(report.differingBytes, offsets.size());
    ASSERT_EQ(report.samples.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(report.samples[i].offset, offsets[i] - 4);
    // With a limit of 0 the list is empty from the start.
    EXPECT_TRUE(compared(0).samples.isEmpty());
}

// A sample never spans two 1 MiB chunks: one near the end of the first is
// cut at it, and one just after it starts at the second's first byte.
TEST_F(FileDiffTest, SamplesAreCutAtTheChunkBorder)
{
    pair(2 * kMiB + 10, {kMiB - 6, kMiB + 2});
    const Report report = compared();
    EXPECT_EQ(report.differingBytes, 2);
    ASSERT_EQ(report.samples.size(), 2);
    // The difference at 1 MiB - 6 starts its sample 4 bytes earlier, at 1 MiB - 10, which leaves
    // 10 bytes up to the border. The second would start at 1 MiB - 2 and is moved up to the
    // border, so its flag is at 2 instead of 4.
    EXPECT_EQ(report.samples[0].offset, kMiB - 10);
    EXPECT_EQ(report.samples[0].left.size(), 10);
    EXPECT_EQ(report.samples[0].differing, flags({4}, 10));
    EXPECT_EQ(report.samples[1].offset, kMiB);
    EXPECT_EQ(report.samples[1].differing, flags({2}, 16));
}

// 4 GiB and 2 bytes each, sparse: the one differing byte lies beyond 32 bits.
TEST_F(FileDiffTest, AnOffsetBeyondThirtyTwoBitsPrintsAllItsDigits)
{
    constexpr qint64 kSize = (qint64(1) << 32) + 2;
    for (const auto& [name, byte] : {std::pair{"left.bin", 'x'}, std::pair{"right.bin", 'y'}}) {
        const int fd = ::open(nativePath(temp / QString::fromLatin1(name)).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Growing an empty file this way leaves a hole, so the 4 GiB take next to no disk space
        // where the file system keeps holes.
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        ASSERT_EQ(::pwrite(fd, &byte, 1, kSize - 2), 1);
        ::close(fd);
    }
    const Report report = compared();
    // The offset is 2^32, the smallest that needs a ninth hex digit; kept in 32 bits it would wrap
    // to 0.
    EXPECT_EQ(report.firstDifference, kSize - 2);
    EXPECT_EQ(report.differingBytes, 1);
    EXPECT_EQ(report.summary(), u"First difference at offset 100000000 (4294967296) · 1 byte differ in the shared part"_s);
}

TEST_F(FileDiffTest, TheSummaryNamesTheFirstDifferenceTheCountAndBothSizes)
{
    QByteArray left(2048, 'p');
    QByteArray right(4096, 'p');
    // Offset 2047 is the last byte of the shared part, so it must still count, while the right
    // file's other 2048 bytes must not.
    for (const int at : {31, 500, 2047})
        right[at] = 'q';
    temp.file(u"left.bin"_s, left);
    temp.file(u"right.bin"_s, right);
    // The hex offset is padded to eight digits, and sizes are in units of 1000: 4096 bytes read
    // 4.1 KB, and 2048 read 2 KB.
    EXPECT_EQ(compared().summary(),
              u"First difference at offset 0000001F (31) · 3 bytes differ in the shared part · sizes differ: 2 KB vs 4.1 KB"_s);
}

TEST_F(FileDiffTest, AStopEndsAfterTheCurrentChunkWithWhatWasCompared)
{
    pair(3 * kMiB, {100, kMiB + 100, 2 * kMiB + 100});
    // The uncancelled run comes first, since the flag stays set once the block below has set it.
    // It shows that each of the three chunks has one difference to find.
    EXPECT_EQ(compared().differingBytes, 3);
    {
        // Asked to stop while the first chunk is read.
        const ReadCalls stop(temp / u"left.bin"_s, [this](int call) {
            // Call 1 is the open, so call 2 reads the first chunk. The read itself still succeeds,
            // and that chunk is compared before the stop takes hold: its difference at 100 is
            // reported, those in the later chunks are not.
            if (call == 2)
                cancel.cancel();
            return 0;
        });
        const Report report = compared();
        EXPECT_EQ(report.firstDifference, 100);
        EXPECT_EQ(report.differingBytes, 1);
        EXPECT_EQ(report.samples.size(), 1);
        EXPECT_EQ(report.rightSize, 3 * kMiB);
    }
    // Stopped before it began: the sizes alone.
    const Report report = compared();
    // The sizes are known without reading a chunk, so even a comparison cancelled beforehand gives
    // them.
    EXPECT_EQ(report.leftSize, 3 * kMiB);
    EXPECT_FALSE(report.firstDifference);
    EXPECT_EQ(report.differingBytes, 0);
}

TEST_F(FileDiffTest, OnlyRegularFilesAreReadAndAPipeIsNeverWaitedOn)
{
    const QString file = temp.file(u"cut.mov"_s, "frames");
    const QString fifo = temp / u"pipe"_s;
    // Opening a pipe for reading normally waits for a writer, and there is none here: a comparison
    // that did so would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(nativePath(fifo).constData(), 0644), 0);
    EXPECT_EQ(refusal(file, fifo).first, EINVAL);
    // An endless device, tried on the left, while the pipe above was on the right: the check holds
    // for both sides.
    EXPECT_EQ(refusal(u"/dev/zero"_s, file).first, EINVAL);
    EXPECT_EQ(refusal(temp.folder(u"Folder"_s), file).first, EINVAL);
    EXPECT_EQ(refusal(file, temp / u"gone.mov"_s), std::pair(ENOENT, u"“gone.mov”: No such file or directory"_s));
    // A link is followed to its file.
    const QString link = temp / u"link.mov"_s;
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(refusal(link, file).first, 0);
}

TEST_F(FileDiffTest, AFileThatCannotBeOpenedOrReadIsNamed)
{
    pair(3 * kMiB, {});
    {
        const ReadCalls refused(temp / u"right.bin"_s, [](int) { return EACCES; });
        EXPECT_EQ(refusal(temp / u"left.bin"_s, temp / u"right.bin"_s),
                  std::pair(EACCES, u"“right.bin”: Permission denied"_s));
    }
    // The second chunk's read fails.
    const ReadCalls failing(temp / u"left.bin"_s, [](int call) { return call == 3 ? EIO : 0; });
    // Calls 1 and 2, the open and the first chunk, went well. The files are equal, so nothing but
    // the failed read can end this, and it throws instead of returning a partial report.
    EXPECT_EQ(refusal(temp / u"left.bin"_s, temp / u"right.bin"_s),
              std::pair(EIO, u"“left.bin”: Input/output error"_s));
}

// Pieces of data at offsets of a file of a given size, all else zeros:
// written sparse (only the pieces, the rest holes) or dense (every byte).
struct Layout {
    qint64 size = 0;
    QList<std::pair<qint64, QByteArray>> pieces;
};

// Writes `layout` at `path`; with `sparse`, false when the file system
// kept no holes.
bool writeLayout(const QString& path, const Layout& layout, bool sparse)
{
    // O_TRUNC matters: the test writes the sparse file over the dense one, and without dropping
    // the old content first its blocks would stay allocated and no holes appear.
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool written = ::ftruncate(fd, off_t(layout.size)) == 0;
    if (!sparse) {
        const QByteArray zeros(kMiB, '\0');
        // The last write is cut to what is left: a file of 16 MiB + 5 bytes gets sixteen full
        // writes and one of 5 bytes.
        for (qint64 at = 0; written && at < layout.size; at += kMiB)
            written = ::pwrite(fd, zeros.constData(), size_t(std::min(kMiB, layout.size - at)), off_t(at)) > 0;
    }
    // Pieces go in after the zeros, or the zeros would wipe them out.
    for (const auto& [offset, bytes] : layout.pieces)
        written = written && ::pwrite(fd, bytes.constData(), size_t(bytes.size()), off_t(offset)) == bytes.size();
    struct stat status {};
    written = written && ::fstat(fd, &status) == 0;
    ::close(fd);
    // st_blocks counts units of 512 bytes. A sparse file passes when less than half its size is
    // allocated, under 12 MiB for one of 24 MiB.
    return written && (!sparse || qint64(status.st_blocks) * 512 < layout.size / 2);
}

// Holes both files share are passed over, holes where the other file has
// data are read and compared: the report is that of the same bytes written
// out whole, with far fewer reads.
TEST_F(FileDiffTest, SparseFilesGiveTheReportOfTheirBytesWrittenWhole)
{
    // 3276 times 20 bytes is 65520, just under 64 KiB.
    const QByteArray run = QByteArray("the quick brown fox ").repeated(3276);
    const QByteArray zeros(2 * kMiB, '\0');
    const struct {
        const char* what;
        Layout left;
        Layout right;
    } cases[] = {
        {"a shared hole before a difference",
         {24 * kMiB, {{0, run}, {20 * kMiB + 100, "xyz"}}},
         {24 * kMiB, {{0, run}, {20 * kMiB + 100, "xqz"}}}},
        {"data in the other file's hole, either way",
         {24 * kMiB, {{0, run}, {12 * kMiB + 3, run}}},
         {24 * kMiB, {{0, run}, {5 * kMiB + 7, "!"}}}},
        {"zeros written in one file, a hole in the other",
         {24 * kMiB, {{0, run}, {3 * kMiB, zeros}}},
         {24 * kMiB, {{0, run}}}},
        {"differences at both sides of a chunk's edge after a hole",
         {16 * kMiB, {{8 * kMiB - 2, "ab"}, {8 * kMiB, "cd"}}},
         {16 * kMiB, {{8 * kMiB - 2, "aB"}, {8 * kMiB, "Cd"}}}},
        {"sizes that differ",
         {24 * kMiB, {{23 * kMiB, "tail"}}},
         {16 * kMiB + 5, {{15 * kMiB + 3, "late"}}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const QString left = temp / u"left.bin"_s;
        const QString right = temp / u"right.bin"_s;
        ASSERT_TRUE(writeLayout(left, each.left, false) && writeLayout(right, each.right, false));
        int denseReads = 0;
        Report whole;
        {
            // The lambda notes the latest call number and returns 0, so it counts without
            // disturbing the reads.
            const ReadCalls counting(left, [&](int call) { return denseReads = call, 0; });
            whole = compared();
        }
        if (!writeLayout(left, each.left, true) || !writeLayout(right, each.right, true))
            GTEST_SKIP() << "this file system keeps no holes";
        int sparseReads = 0;
        Report sparse;
        {
            const ReadCalls counting(left, [&](int call) { return sparseReads = call, 0; });
            sparse = compared();
        }
        EXPECT_EQ(sparse, whole);
        // At 1 MiB a chunk, 24 MiB written whole take 25 calls with the open, so the sparse run
        // must stay below 12.
        EXPECT_LT(sparseReads, denseReads / 2) << "holes of both are passed over";
    }
}

TEST_F(FileDiffTest, NamesThatAreNotUtf8AreCompared)
{
    const test::ByteFiles bytes(temp.folder(u"bytes"_s));
    bytes.write(test::kLatin1Name, "caf\xe9 menu");
    bytes.write("other", "caf\xe9 mend");
    const Report report = compare(bytes.at(test::kLatin1Name), bytes.at("other"), 8, cancel);
    // The texts part at their last byte, 'u' against 'd'; the byte 0xe9 at offset 3 is the same in
    // both.
    EXPECT_EQ(report.firstDifference, 8);
    EXPECT_EQ(report.differingBytes, 1);
}

TEST_F(FileDiffTest, TheAsciiColumnShowsPrintableBytesAndADotForTheRest)
{
    // The values sit at the edges of the printable range, 0x20 to 0x7e. The literal is split
    // before "Az" because A is a hex digit and would be read into the \xff escape.
    EXPECT_EQ(asciiColumn("\x1f\x20\x7e\x7f\x80\xb7\xff" "Az"), u"· ~····Az"_s);
    EXPECT_EQ(asciiColumn({}), QString());
}

} // namespace
} // namespace tarnwick::FileDiff
