/*
 * Checks functions that format bytes, cut them into lines and parse typed searches and offsets,
 * then functions that read and search files. The first kind runs on values in memory. The second
 * runs on small or sparse files in a temporary folder, where a refused file is expected to throw a
 * PosixError with the errno value. The search tests place patterns around multiples of 4 MiB, so
 * they reach the borders just as long as find() reads in chunks of that size.
 */
#include "files/hexdump/HexDump.h"

#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/RefusedReads.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::HexDump {
namespace {

constexpr qint64 kChunk = 4 * 1024 * 1024;

using test::RefusedReads;

class HexDumpTest : public test::TempFolderTest {
protected:
    // A sparse file of `size` zero bytes with `bytes` written at `offset`.
    QUrl sparse(const QString& name, qint64 size, qint64 offset, const QByteArray& bytes) const
    {
        const QString path = temp / name;
        const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT, 0644);
        EXPECT_GE(fd, 0);
        // The size is set first and the bytes are written inside it, so the length stays `size`
        // and the rest reads as zeros.
        EXPECT_EQ(::ftruncate(fd, size), 0);
        EXPECT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), offset), bytes.size());
        ::close(fd);
        return fileURL(path);
    }
    // The error number `call` throws.
    template <typename Call>
    static int refusal(Call call)
    {
        try {
            call();
        } catch (const PosixError& failure) {
            return failure.code();
        }
        // 0 means that nothing was thrown. Exceptions of another type pass through and fail the
        // test.
        return 0;
    }
};

QByteArray counting(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i);
    return bytes;
}

TEST(HexDumpText, HexTextSeparatesGroupsOfEightByTwoSpaces)
{
    EXPECT_EQ(hexText(counting(16)), u"00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f"_s);
    const struct {
        int length;
        qsizetype doubleSpaces;
    } cases[] = {{8, 0}, {9, 1}, {48, 5}, {1, 0}};
    for (const auto& row : cases) {
        const QString text = hexText(counting(row.length));
        EXPECT_EQ(text.count(u"  "_s), row.doubleSpaces) << row.length;
        // n bytes take 2n digits and n - 1 separators, so 3n - 1, plus one for each doubled space:
        // 48 bytes give 143 + 5 = 148. A full group at the end adds no trailing space.
        EXPECT_EQ(text.size(), 3 * row.length - 1 + row.doubleSpaces) << row.length;
    }
    EXPECT_TRUE(hexText(counting(9)).endsWith(u"07  08"_s));
    EXPECT_EQ(hexText("\xff\xa0"), u"ff a0"_s);
    EXPECT_EQ(hexText({}), QString());
}

TEST(HexDumpText, CharTextKeepsPrintableAsciiAndDotsTheRest)
{
    // 0x20 and 0x7e are the first and last bytes kept; 0x1f and 0x7f lie just outside.
    EXPECT_EQ(charText("\x1f\x20\x7e\x7f"), u"· ~·"_s);
    EXPECT_EQ(charText("\xc3\xa9z"), u"··z"_s); // one character per byte, UTF-8 or not
}

TEST(HexDumpText, LinesCutAWindowAndOnlyTheLastIsShorter)
{
    const QByteArray window = counting(4096);
    const QList<Line> cut = lines(window, 0x1000, 48);
    // 4096 = 85 × 48 + 16, so the 86th line has 16 bytes and begins at 0x1000 + 4080 = 0x1FF0.
    ASSERT_EQ(cut.size(), 86);
    for (qsizetype i = 0; i < 85; ++i) {
        EXPECT_EQ(cut[i].offset, 0x1000 + 48 * i);
        EXPECT_EQ(cut[i].bytes, window.mid(48 * i, 48));
    }
    EXPECT_EQ(cut.back().offset, 0x1FF0);
    EXPECT_EQ(cut.back().bytes, window.right(16));
    EXPECT_EQ(lines(window, 0, 16).size(), 256);
    EXPECT_TRUE(lines({}, 0, 48).isEmpty());
    EXPECT_TRUE(lines(window, 0, 0).isEmpty());
}

TEST(HexDumpText, TheLongestLineThatFitsTheWidth)
{
    const struct {
        double width;
        int bytes;
    } cases[] = {
        {2000, 48}, {1472, 48}, {1471.9, 32}, {1010, 32}, {1009.9, 16}, {100, 16}, {0, 16},
        {std::numeric_limits<double>::quiet_NaN(), 16}, {std::numeric_limits<double>::infinity(), 48},
    };
    // The limits are 44 + 7 × 204 = 1472 for 48 bytes and 44 + 7 × 138 = 1010 for 32, both
    // inclusive. Sixteen is the least returned, even for 0 and NaN.
    for (const auto& row : cases)
        EXPECT_EQ(bytesPerLine(row.width, 7, 44), row.bytes) << row.width;
}

TEST(HexDumpText, SearchTextsBecomeHexBytesOrTheirOwnUtf8)
{
    // An even number of hex digits becomes bytes, with spaces and a lower-case 0x allowed, so cafe
    // is two bytes. An odd count as in abc, a capital 0X, a tab or full-width digits make the text
    // stand for itself.
    const struct {
        QString text;
        std::optional<QByteArray> pattern;
    } cases[] = {
        {u"4d 5a"_s, QByteArray("\x4d\x5a")},
        {u"4D5A"_s, QByteArray("\x4d\x5a")},
        {u"0x4d 0x5a"_s, QByteArray("\x4d\x5a")},
        {u"cafe"_s, QByteArray("\xca\xfe")},
        {u"abc"_s, QByteArray("abc")},
        {u"0X4D"_s, QByteArray("0X4D")},
        {u"  "_s, QByteArray("  ")},
        {u"0x"_s, QByteArray("0x")},
        {u" 0x "_s, QByteArray(" 0x ")},
        {u"４Ｄ"_s, u"４Ｄ"_s.toUtf8()},
        {u"zz"_s, QByteArray("zz")},
        {u"4d\t5a"_s, QByteArray("4d\t5a")},
        {QString(), std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(pattern(row.text), row.pattern) << row.text.toStdString();
}

TEST(HexDumpText, GoToTextsBecomeOffsets)
{
    // Plain digits are decimal; a letter as in 1f or a 0x prefix makes the number hexadecimal.
    // Blanks around it are dropped. 0x8000000000000000 is one past the largest qint64 and gives
    // nothing instead of wrapping to a negative offset.
    const struct {
        QString text;
        std::optional<qint64> offset;
    } cases[] = {
        {u"1000"_s, 1000},
        {u"ff"_s, 255},
        {u"1f"_s, 31},
        {u"0x1000"_s, 4096},
        {u"  0X1F  "_s, 31},
        {u"\t0x1f\t"_s, 31},
        {u"0x-1f"_s, -31},
        {u"-5"_s, -5},
        {u"+12"_s, 12},
        {u"9223372036854775807"_s, std::numeric_limits<qint64>::max()},
        {u"-9223372036854775808"_s, std::numeric_limits<qint64>::min()},
        {u"0x8000000000000000"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {u"0x"_s, std::nullopt},
        {u"0xg"_s, std::nullopt},
        {u"xyz"_s, std::nullopt},
        {u"+"_s, std::nullopt},
        {u"1 2"_s, std::nullopt},
        {u"１２"_s, std::nullopt},
        {u"  "_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(offset(row.text), row.offset) << row.text.toStdString();
}

TEST_F(HexDumpTest, ReadGivesTheWindowAskedForAndNothingPastTheEnd)
{
    const QUrl file = fileURL(temp.file(u"Header.psd"_s, "8BPS header bytes"));
    EXPECT_EQ(read(file, 0, 4), "8BPS");
    EXPECT_EQ(read(file, 5, 100), "header bytes");
    // A negative start is moved to 0 and the length stays 4; it is not shortened by the three
    // bytes before the file.
    EXPECT_EQ(read(file, -3, 4), "8BPS");
    EXPECT_EQ(read(file, 17, 10), QByteArray());
    EXPECT_EQ(read(file, 1000, 10), QByteArray());
    EXPECT_EQ(read(file, 0, 0), QByteArray());
    EXPECT_EQ(read(file, 0, -1), QByteArray());
    EXPECT_EQ(read(file, 12, qint64(1) << 50), "bytes"); // no room made for what is not there
}

TEST_F(HexDumpTest, FindGivesTheFirstOccurrenceAtOrAfterTheStart)
{
    const QUrl file = fileURL(temp.file(u"a.bin"_s, "..MZ....MZ.."));
    EXPECT_EQ(find("MZ", file, 0), 2);
    EXPECT_EQ(find("MZ", file, 2), 2);
    EXPECT_EQ(find("MZ", file, 3), 8);
    EXPECT_EQ(find("MZ", file, -10), 2);
    EXPECT_EQ(find("MZ", file, 9), std::nullopt);
    EXPECT_EQ(find("ZZ", file, 0), std::nullopt);
    EXPECT_EQ(find("..MZ....MZ...", file, 0), std::nullopt);
}

// The chunks are 4 MiB: occurrences that begin in the last bytes of one and
// end in the next, and ones in the second chunk only.
TEST_F(HexDumpTest, FindSeesAPatternAcrossTheChunkBorder)
{
    const struct {
        qint64 at;
        QByteArray pattern;
    } cases[] = {
        {kChunk - 3, "\xca\xfe\xba\xbe\x01\x02"},
        {kChunk - 1, "\xca\xfe"},
        {kChunk, "\xca\xfe"},
        {kChunk, "\xca"},
        {kChunk - 1, "\xca"},
        {2 * kChunk + 5, "\xde\xad\xbe\xef"},
    };
    int made = 0;
    for (const auto& row : cases) {
        const QUrl file = sparse(u"file%1"_s.arg(made++), 3 * kChunk, row.at, row.pattern);
        EXPECT_EQ(find(row.pattern, file, 0), row.at) << row.at;
        EXPECT_EQ(find(row.pattern, file, row.at), row.at) << row.at;
        // The rest of the file is zeros, so a search from one byte later finds nothing, while the
        // one from `at` itself shows that the start is inclusive.
        EXPECT_EQ(find(row.pattern, file, row.at + 1), std::nullopt) << row.at;
    }
}

// Several windows are searched at once: the first occurrence at or after
// the start wins wherever the later ones lie, the last window included.
TEST_F(HexDumpTest, OfOccurrencesInSeveralChunksTheFirstAtOrAfterTheStartWins)
{
    const QByteArray pattern = "\x89PNG";
    // One place inside the first chunk, one with two bytes on either side of a border, one in the
    // sixth chunk and one in the last four bytes of the file.
    const QList<qint64> places{kChunk / 2, 3 * kChunk - 2, 5 * kChunk + 7, 9 * kChunk - 4};
    const QUrl file = sparse(u"many"_s, 9 * kChunk, places[0], pattern);
    const QString path = file.toLocalFile();
    for (qint64 at : places.sliced(1)) {
        QFile writing(path);
        // ReadWrite keeps the contents, where WriteOnly alone would empty the file. Each pass
        // closes its file at the end, so the bytes are out before the search.
        ASSERT_TRUE(writing.open(QIODevice::ReadWrite));
        ASSERT_TRUE(writing.seek(at));
        ASSERT_EQ(writing.write(pattern), pattern.size());
    }
    const struct {
        qint64 from;
        std::optional<qint64> found;
    } cases[] = {
        {0, places[0]},
        {places[0] + 1, places[1]},
        {kChunk, places[1]},
        {places[1] + 1, places[2]},
        {places[2], places[2]},
        {6 * kChunk, places[3]},
        {places[3] + 1, std::nullopt},
        {9 * kChunk, std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(find(pattern, file, row.from), row.found) << row.from;
}

TEST_F(HexDumpTest, AnEmptyPatternOpensNothing)
{
    // The file does not exist, so opening it would throw; getting no result shows that the pattern
    // is checked first.
    EXPECT_EQ(find({}, fileURL(temp / u"gone"_s), 0), std::nullopt);
}

TEST_F(HexDumpTest, OnlyRegularFilesAreReadAndAPipeIsNeverWaitedOn)
{
    const QString fifo = temp / u"pipe"_s;
    ASSERT_EQ(::mkfifo(nativePath(fifo).constData(), 0644), 0);
    const QString secret = temp.file(u"secret.bin"_s, "abc");
    const RefusedReads refused(secret);
    // Opening a pipe without a writer normally blocks and /dev/zero has no end, so code that lets
    // them through would hang here rather than fail.
    for (const QString& path : {fifo, u"/dev/zero"_s, temp.folder(u"Folder"_s)}) {
        EXPECT_EQ(refusal([&] { read(fileURL(path), 0, 16); }), EINVAL) << path.toStdString();
        EXPECT_EQ(refusal([&] { find("a", fileURL(path), 0); }), EINVAL) << path.toStdString();
    }
    EXPECT_EQ(refusal([&] { read(fileURL(temp / u"gone"_s), 0, 16); }), ENOENT);
    EXPECT_EQ(refusal([&] { read(fileURL(secret), 0, 16); }), EACCES);
    EXPECT_EQ(refusal([&] { find("a", fileURL(secret), 0); }), EACCES);
}

} // namespace
} // namespace tarnwick::HexDump
