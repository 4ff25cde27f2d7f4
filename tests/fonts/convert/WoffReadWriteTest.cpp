/*
 * Checks the WOFF reader and writer from both sides: files built byte by byte or by Python go into
 * readWOFF, and the bytes of writeWOFF are inspected at fixed offsets or read back. Those offsets
 * follow from a 44-byte header and 20-byte directory entries, which hold tag, offset, stored
 * length, original length and checksum, four bytes apiece. Malformed input is told apart by error
 * kind: a directory that cannot be right is unreadable, while a table that will not inflate is
 * failed. Python 3 is run as an outside judge, with fontTools for whole fonts, so tests that use
 * them depend on both being installed.
 */
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"
#include "fonts/convert/Woff.h"

#include "FontBytes.h"
#include "support/FontFixtures.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

using test::big16;
using test::big32;

// A WOFF file of byte-built entries (tag, offset, compLength, origLength)
// and `body` after the directory.
struct Entry {
    const char* tag;
    // The offset counts from the start of the file, so the first table's bytes sit at 44 + 20 *
    // entries: 64 with one entry, 84 with two. Nothing here checks it, which lets a test give a
    // wrong one on purpose.
    std::uint32_t offset, compLength, origLength;
};
QByteArray woffFile(std::initializer_list<Entry> entries, const QByteArray& body)
{
    // 4 + 4 + 4 + 2 + 30 bytes make the 44-byte header. The length field stays zero, as do the
    // checksums of the entries below, and readWOFF is expected to take such files, so a failure in
    // these tests comes from the lengths and data under test.
    QByteArray bytes = "wOFF" + big32(0x00010000) + big32(0) + big16(std::uint16_t(entries.size())) + QByteArray(30, '\0');
    for (const Entry& entry : entries)
        bytes += big32(tag(entry.tag)) + big32(entry.offset) + big32(entry.compLength) + big32(entry.origLength)
            + big32(0);
    return bytes + body;
}

// Python's zlib stream of `bytes`: the header, DEFLATE data and Adler-32.
QByteArray pythonZlib(const QByteArray& bytes)
{
    // An empty result stands for failure, since a zlib stream has at least its header and trailer.
    // Callers assert that it is not empty before using it.
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, u"import sys, zlib; sys.stdout.buffer.write(zlib.compress(sys.stdin.buffer.read(), 9))"_s});
    python.write(bytes);
    // The script reads its input to the end, so it would wait until the timeout if the channel
    // stayed open.
    python.closeWriteChannel();
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return python.readAllStandardOutput();
}

// The raw DEFLATE size the writer's level gives `bytes`.
qsizetype deflatedSize(const QByteArray& bytes)
{
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream,
    // and total_out is then its whole size.
    QByteArray out(compressBound(uLong(bytes.size())) + 64, '\0');
    z_stream stream{};
    // Negative window bits make zlib leave out the header and the Adler-32; a caller comparing
    // with a full zlib stream adds those 6 bytes itself.
    deflateInit2(&stream, kWoffDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    const auto size = qsizetype(stream.total_out);
    deflateEnd(&stream);
    return size;
}

// Returns the error instead of throwing it, so a test can look at both kind and message. If the
// read succeeds, the failure is recorded first, and the error returned after it only lets the
// caller carry on: even a test expecting the unreadable kind still fails.
ConvertError readError(const QByteArray& bytes)
{
    try {
        readWOFF(bytes, u"x.woff"_s);
    } catch (const ConvertError& error) {
        return error;
    }
    ADD_FAILURE() << "read";
    return ConvertError::unreadable({});
}

TEST(WoffReadWrite, ATableIsCompressedOnlyWhenItsZlibStreamIsStrictlyShorter)
{
    // Zeros before a random tail shrink the stream against the table one
    // byte at a time: somewhere the stream is exactly as long, and one
    // byte shorter.
    std::mt19937 random(7);
    // Random bytes hardly compress, so the stream of the tail alone is longer than the tail. The
    // fixed seed gives the same candidates on every run.
    QByteArray tail(300, '\0');
    for (char& byte : tail)
        byte = char(random());
    std::optional<QByteArray> equal, shorter;
    for (int zeros = 0; zeros < 60; ++zeros) {
        const QByteArray table = QByteArray(zeros, '\0') + tail;
        // The 6 bytes are the zlib wrapping: 2 of header and 4 of Adler-32. A 310-byte table with
        // 304 bytes of raw DEFLATE data is therefore a tie.
        const qsizetype stream = deflatedSize(table) + 6;
        if (stream == table.size())
            equal = table;
        if (stream == table.size() - 1)
            shorter = table;
    }
    // Guards the dereferences below, and fails if a different deflate output leaves no table on
    // either side of the boundary.
    ASSERT_TRUE(equal && shorter) << "no boundary among the candidates";
    // A tie must be stored as it is, because a reader takes equal lengths to mean uncompressed.
    // One byte less is enough to compress.
    for (const auto& [table, compressed] : {std::pair{*equal, false}, std::pair{*shorter, true}}) {
        const QByteArray woff = writeWOFF({0x00010000, {{tag("abcd"), table}}});
        // The only directory entry starts at 44, so its offset is at 48, its stored length at 52
        // and its original length at 56.
        const std::uint32_t compLength = u32(woff, 44 + 8);
        EXPECT_EQ(u32(woff, 44 + 12), std::uint32_t(table.size()));
        EXPECT_EQ(compLength, compressed ? std::uint32_t(table.size() - 1) : std::uint32_t(table.size()));
        const QByteArray stored = woff.mid(u32(woff, 44 + 4), compLength);
        if (compressed) {
            EXPECT_EQ(stored.left(2), QByteArray("\x78\x9C", 2));
            // The trailer covers the uncompressed table, not the stream.
            EXPECT_EQ(u32(stored, stored.size() - 4), adler32(table));
        } else {
            EXPECT_EQ(stored, table);
        }
        EXPECT_EQ(readWOFF(woff, {}).tables.first().data, table);
    }
}

TEST(WoffReadWrite, TheHeaderTellsTheFilesLengthAndTheDesktopFilesSize)
{
    const QByteArray compressible(1000, 'a');
    // The tables are out of order and one is empty, so that sorting and the handling of zero
    // lengths both show in the result.
    const Font font{tag("true"),
                    {{tag("zzzz"), "abcde"}, {tag("empt"), {}}, {tag("aaaa"), compressible}, {tag("name"), "n"}}};
    const QByteArray woff = writeWOFF(font);
    EXPECT_EQ(u32(woff, 0), tag("wOFF"));
    EXPECT_EQ(u32(woff, 4), 0x00010000u);
    EXPECT_EQ(u32(woff, 8), std::uint32_t(woff.size()));
    EXPECT_EQ(woff.size() % 4, 0);
    EXPECT_EQ(u16(woff, 12), 4);
    EXPECT_EQ(u16(woff, 14), 0);
    // This is the size of the font once unpacked, so it must agree with what writeSFNT makes of
    // the same tables, padding included.
    EXPECT_EQ(u32(woff, 16), std::uint32_t(writeSFNT(font).size()));
    EXPECT_EQ(u16(woff, 20), 1);
    EXPECT_EQ(u16(woff, 22), 0);
    // Five 4-byte fields: offset, length and original length of the metadata, then offset and
    // length of the private block.
    EXPECT_EQ(woff.mid(24, 20), QByteArray(20, '\0')) << "no metadata, no private block";

    // Entries in tag order: aaaa, empt, name, zzzz.
    const qsizetype first = 44 + 4 * 20;
    EXPECT_EQ(u32(woff, 44), tag("aaaa"));
    EXPECT_EQ(u32(woff, 44 + 4), std::uint32_t(first));
    EXPECT_LT(u32(woff, 44 + 8), 1000u) << "compressed";
    // Stored lengths leave out the padding, but the next table starts on a multiple of four: a
    // stored length of 17 would move it on by 20.
    const std::uint32_t afterFirst = first + std::uint32_t(padded4(u32(woff, 44 + 8)));
    EXPECT_EQ(u32(woff, 64), tag("empt"));
    EXPECT_EQ(u32(woff, 64 + 4), afterFirst);
    EXPECT_EQ(u32(woff, 64 + 8), 0u);
    EXPECT_EQ(u32(woff, 64 + 12), 0u);
    EXPECT_EQ(u32(woff, 84 + 4), afterFirst) << "the table after an empty one starts at the same offset";
    // The checksum is that of the table before compression.
    EXPECT_EQ(u32(woff, 84 + 16), checksum("n"));
    // The one byte of the name table is padded to four.
    EXPECT_EQ(u32(woff, 104 + 4), afterFirst + 4);
}

TEST(WoffReadWrite, StoredLengthsThatDoNotFitAreUnreadableAndEqualOnesAreTakenAsStored)
{
    // A stored length above the original one has no valid meaning, as compression is used only
    // where it saves bytes.
    EXPECT_EQ(readError(woffFile({{"glyf", 64, 5, 4}}, "abcde")).kind(), ConvertError::Kind::unreadable);
    // The table would end at 64 + 5 = 69, but the file has 68 bytes.
    EXPECT_EQ(readError(woffFile({{"glyf", 64, 5, 5}}, "abcd")).kind(), ConvertError::Kind::unreadable)
        << "a stored table past the end";
    EXPECT_EQ(readError(woffFile({}, QByteArray(64, 'x'))).kind(), ConvertError::Kind::unreadable) << "no tables";
    // Two entries need 44 + 40 = 84 bytes, and this file ends at 64.
    EXPECT_EQ(readError("wOFF" + big32(0) + big32(0) + big16(2) + QByteArray(30, '\0') + QByteArray(20, '\0')).kind(),
              ConvertError::Kind::unreadable)
        << "a directory longer than the file";

    const QByteArray stream = pythonZlib(QByteArray(100, 'q'));
    ASSERT_FALSE(stream.isEmpty());
    // The body is a valid stream that would inflate to 100 bytes, so returning it untouched shows
    // that the lengths alone decide.
    const QByteArray file = woffFile({{"glyf", 64, std::uint32_t(stream.size()), std::uint32_t(stream.size())}}, stream);
    EXPECT_EQ(readWOFF(file, {}).tables.first().data, stream) << "equal lengths: stored, whatever it looks like";
}

TEST(WoffReadWrite, ATableThatDoesNotInflateToItsLengthIsADamagedTableNamedByItsTag)
{
    const QByteArray table(400, 'g');
    const QByteArray stream = pythonZlib(table);
    ASSERT_FALSE(stream.isEmpty());
    const auto length = std::uint32_t(stream.size());
    // The write below detaches this copy, so the intact stream is still there for the other cases.
    QByteArray damaged = stream;
    damaged[2] = '\xFF';  // a block of the reserved type
    const QByteArray cases[] = {
        woffFile({{"glyf", 64, 6, 100}}, QByteArray("\x78\x9C\x01\x02\x03\x04", 6)),
        woffFile({{"glyf", 64, length, 401}}, stream),           // decodes to one byte fewer
        woffFile({{"glyf", 64, length, 400}}, damaged),
    };
    for (const QByteArray& bytes : cases) {
        const ConvertError error = readError(bytes);
        EXPECT_EQ(error.kind(), ConvertError::Kind::failed);
        EXPECT_EQ(error.message(), u"x.woff: damaged WOFF table glyf"_s);
    }
    // A tag with bytes outside ASCII is shown as a single question mark, keeping raw bytes out of
    // the message.
    EXPECT_EQ(readError(woffFile({{"\xE9t\xE9s", 64, 6, 100}}, QByteArray(6, '\0'))).message(),
              u"x.woff: damaged WOFF table ?"_s);
    // A stream decoding to more than origLength gives its first origLength bytes.
    EXPECT_EQ(readWOFF(woffFile({{"glyf", 64, length, 399}}, stream), {}).tables.first().data, table.left(399));
}

TEST(WoffReadWrite, TheZlibHeaderAndAdlerAreNotChecked)
{
    const QByteArray table = QByteArray("0123456789").repeated(50);
    QByteArray stream = pythonZlib(table);
    ASSERT_FALSE(stream.isEmpty());
    ASSERT_EQ(stream.left(2), QByteArray("\x78\xDA", 2)) << "Python's level 9 header, not the one we write";
    // Only the trailer changes; the DEFLATE data before it still gives the 500 bytes.
    stream[stream.size() - 1] = char(stream[stream.size() - 1] ^ 0x55);  // a wrong Adler-32
    const QByteArray file = woffFile({{"glyf", 64, std::uint32_t(stream.size()), 500}}, stream);
    EXPECT_EQ(readWOFF(file, {}).tables, (QList<Table>{{tag("glyf"), table}}));
    // Reading ignores the checksum, but writing must still get it right, so adler32 is compared
    // with Python's trailer. The sum of no bytes is 1, its starting value.
    EXPECT_EQ(adler32(table), u32(pythonZlib(table), pythonZlib(table).size() - 4));
    EXPECT_EQ(adler32({}), 1u);
}

TEST(WoffReadWrite, TablesClaimingMoreThanTheCapAreUnreadableWithoutBeingInflated)
{
    // 10 bytes claiming 4 GiB, and two tables of 200 MiB each.
    EXPECT_EQ(readError(woffFile({{"glyf", 64, 10, 0xFFFFFFFF}}, QByteArray(10, '\0'))).kind(),
              ConvertError::Kind::unreadable);
    // Both entries point at the same ten bytes and together claim 400 MiB. The unreadable kind
    // matters: an attempt to inflate them would end as a damaged table, which is the failed kind.
    EXPECT_EQ(readError(woffFile({{"glyf", 84, 10, 200u << 20}, {"loca", 84, 10, 200u << 20}}, QByteArray(20, '\0')))
                  .kind(),
              ConvertError::Kind::unreadable);
    EXPECT_FALSE(inflate(QByteArray(1, '\0'), 5)) << "a stream that ends early";
    // Where nothing is expected, no input is needed and the result is an empty array, not a
    // failure.
    EXPECT_EQ(inflate({}, 0), QByteArray());
    EXPECT_FALSE(inflate({}, 1));
}

TEST(WoffReadWrite, WhatIsWrittenReadsBackAsTheNormalisedFontHereAndInFontTools)
{
    const QByteArray sans = test::dejavu("DejaVuSans.ttf");
    if (sans.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    const QByteArray otf = test::fontToolsFont(u"otf"_s, {u"Book-Regular"_s});
    ASSERT_FALSE(otf.isEmpty());
    // One font has TrueType outlines and the other CFF, which covers both flavors.
    for (const QByteArray& source : {sans, otf}) {
        const Font font = readSFNT(source, {});
        const QByteArray woff = writeWOFF(font);
        const Font back = readWOFF(woff, {});
        // Writing may reorder and adjust tables, so the result is compared with the normalized
        // font, not with the source.
        EXPECT_EQ(back, normalized(font));
        EXPECT_EQ(back.flavor, isCFF(font) ? tag("OTTO") : 0x00010000u);
        EXPECT_EQ(test::fontToolsTables(woff), test::tablesByTag(back));
        // origChecksum is each stored table's, the head with its adjustment.
        for (qsizetype index = 0; index < back.tables.size(); ++index)
            EXPECT_EQ(u32(woff, 44 + 20 * index + 16), checksum(back.tables[index].data));
    }
    EXPECT_LT(writeWOFF(readSFNT(sans, {})).size(), sans.size() * 2 / 3) << "compressed";
}

TEST(WoffReadWrite, MetadataAndPrivateBlocksAreReadPastAndDropped)
{
    const QByteArray otf = test::fontToolsFont(u"otf"_s, {u"Book-Regular"_s});
    ASSERT_FALSE(otf.isEmpty());
    QTemporaryDir folder;
    const QString source = folder.filePath(u"in.otf"_s), target = folder.filePath(u"out.woff"_s);
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly) && in.write(otf) == otf.size());
    // Closed before Python starts, so that the whole font is on disk when it is read.
    in.close();
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, uR"(
import sys
from fontTools.ttLib import TTFont
from fontTools.ttLib.woff2 import WOFFFlavorData
font = TTFont(sys.argv[1])
font.flavor = 'woff'
font.flavorData = WOFFFlavorData()
font.flavorData.metaData = b'<?xml version="1.0"?><metadata version="1.0"></metadata>'
font.save(sys.argv[2])
# fontTools 4.38 fails on private data (it pads with text): the block is
# added here, after the metadata, 4-byte aligned.
import struct
woff = bytearray(open(sys.argv[2], 'rb').read())
woff += b'\0' * (-len(woff) % 4)
offset = len(woff)
woff += b'private bytes'
struct.pack_into('>I', woff, 8, len(woff))
struct.pack_into('>II', woff, 36, offset, len(b'private bytes'))
open(sys.argv[2], 'wb').write(woff)
)"_s, source, target});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray woff = out.readAll();
    // Without these two checks the test could pass on a file that has no extra blocks at all. The
    // fields at 28 and 40 hold the two blocks' lengths.
    ASSERT_NE(u32(woff, 28), 0u) << "fontTools wrote a metadata block";
    ASSERT_NE(u32(woff, 40), 0u) << "and a private block";
    const Font read = readWOFF(woff, u"out.woff"_s);
    // Compares the tables with those fontTools finds in the same file, so the extra blocks have
    // not shifted or added any.
    EXPECT_EQ(test::tablesByTag(read), test::fontToolsTables(woff));
    EXPECT_EQ(readWOFF(writeWOFF(read), {}), normalized(read));
    EXPECT_EQ(u32(writeWOFF(read), 28), 0u);
}

} // namespace
} // namespace tarnwick::FontConvert
