/*
 * Checks the sfnt reader, the writer and their byte helpers against files built by hand.
 * fontOfTables supplies fonts of a chosen table count, while sfntFile and the big-endian helpers
 * supply directories, sound or broken, for readSFNT. What writeSFNT returns is either probed at
 * fixed offsets (a 12-byte header, then 16-byte records of tag, checksum, offset and length) or
 * read back with readSFNT. The DejaVu round trip is also compared with what fontTools reads from
 * the same bytes.
 */
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"

#include "FontBytes.h"
#include "support/FontFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

using test::big16;
using test::big32;
using test::sfntFile;

// A font of `count` tables of four bytes each, tags "t000", "t001" …
Font fontOfTables(int count)
{
    Font font{0x00010000, {}};
    for (int index = 0; index < count; ++index)
        font.tables.append({tag(QStringLiteral("t%1").arg(index, 3, 10, QChar(u'0')).toStdString()),
                            QByteArray(4, char(index))});
    return font;
}

TEST(SfntReadWrite, TheByteHelpersReadBigEndianAndGiveZeroOutsideTheBuffer)
{
    const QByteArray bytes("\x12\x34\x56\x78\x9A", 5);
    EXPECT_EQ(u16(bytes, 0), 0x1234);
    // Offset 3 is the last that still has two bytes; a read past the end gives 0 as a whole, not
    // the bytes that remain.
    EXPECT_EQ(u16(bytes, 3), 0x789A);
    EXPECT_EQ(u16(bytes, 4), 0) << "one byte left";
    EXPECT_EQ(u16(bytes, -1), 0);
    EXPECT_EQ(u32(bytes, 1), 0x3456789Au);
    EXPECT_EQ(u32(bytes, 2), 0u);
    EXPECT_EQ(tag("head"), 0x68656164u);
    EXPECT_EQ(tagString(0x68656164), u"head"_s);
    EXPECT_EQ(tagString(tag("CFF ")), u"CFF "_s);
    // 0xE5 is not ASCII, and one such byte turns the whole tag into a single "?".
    EXPECT_EQ(tagString(0x68E56164), u"?"_s);
    EXPECT_EQ(bytes32(0x01020304), QByteArray("\x01\x02\x03\x04", 4));
}

TEST(SfntReadWrite, TheChecksumAddsWordsWithWrapAroundAndCompletesTheLastWithZeros)
{
    EXPECT_EQ(checksum({}), 0u);
    EXPECT_EQ(checksum(QByteArray("\x00\x00\x00\x01\x00\x00\x00\x02", 8)), 3u);
    EXPECT_EQ(checksum(QByteArray("\x00\x00\x00\x01\x05", 5)), 0x05000001u) << "the fifth byte is a word's high byte";
    EXPECT_EQ(checksum(QByteArray("\xFF\xFF\xFF\xFF\x00\x00\x00\x02", 8)), 1u);
}

TEST(SfntReadWrite, TheSearchFieldsFollowTheTableCount)
{
    struct Case {
        int tables;
        std::uint16_t searchRange, entrySelector, rangeShift;
    };
    // searchRange is 16 times the largest power of two within the count, entrySelector that
    // power's exponent, and rangeShift the rest of the 16-byte records. For 12 tables: 16 × 8 =
    // 128, 3, and 16 × 12 − 128 = 64. 4095 is the largest count accepted, with 65520 − 32768 =
    // 32752.
    for (const Case c : {Case{1, 16, 0, 0}, Case{12, 128, 3, 64}, Case{16, 256, 4, 0}, Case{17, 256, 4, 16},
                         Case{4095, 32768, 11, 32752}}) {
        const QByteArray written = writeSFNT(fontOfTables(c.tables));
        EXPECT_EQ(u16(written, 4), c.tables);
        EXPECT_EQ(u16(written, 6), c.searchRange) << c.tables;
        EXPECT_EQ(u16(written, 8), c.entrySelector) << c.tables;
        EXPECT_EQ(u16(written, 10), c.rangeShift) << c.tables;
    }
}

TEST(SfntReadWrite, AFontOfTooManyTablesIsRefusedRatherThanGivenATruncatedSearchRange)
{
    // The power of two would be 4096 and the range 16 × 4096 = 65536, one more than 16 bits hold.
    const Font font = fontOfTables(4096);
    try {
        writeSFNT(font, u"Many.ttf"_s);
        FAIL() << "written";
    } catch (const ConvertError& error) {
        // The kind is failed, not unreadable: the font is sound but cannot be written.
        EXPECT_EQ(error.kind(), ConvertError::Kind::failed);
        EXPECT_EQ(error.message(), u"Many.ttf: too many tables"_s);
    }
    // The reader takes such a file: its directory is only 64 KiB.
    QByteArray file = big32(0x00010000) + big16(4096) + QByteArray(6, '\0');
    for (int index = 0; index < 4096; ++index)
        file += big32(font.tables[index].tag) + big32(0) + big32(0) + big32(0);
    EXPECT_EQ(readSFNT(file, u"Many.ttf"_s).tables.size(), 4096);
}

TEST(SfntReadWrite, EmptyAndOddLengthTablesAreLaidOutPaddedWithZeros)
{
    const Font font{0x00010000, {{tag("bbbb"), "12345"}, {tag("aaaa"), {}}, {tag("cccc"), "wxyz"}}};
    const QByteArray written = writeSFNT(font);
    // Directory in tag order: aaaa (empty), bbbb (5), cccc (4).
    const qsizetype data = 12 + 16 * 3;
    // Records stand at 12, 28 and 44. The data starts at 60; bbbb's 5 bytes are padded to 8, so
    // cccc is at 68 and the file ends at 72.
    EXPECT_EQ(u32(written, 12), tag("aaaa"));
    EXPECT_EQ(u32(written, 12 + 4), 0u) << "an empty table's checksum";
    EXPECT_EQ(u32(written, 12 + 8), std::uint32_t(data));
    EXPECT_EQ(u32(written, 12 + 12), 0u);
    EXPECT_EQ(u32(written, 28 + 8), std::uint32_t(data)) << "the next table starts where the empty one did";
    // The words "1234" and "5" followed by three zeros; the length field below still counts 5,
    // without the padding.
    EXPECT_EQ(u32(written, 28 + 4), 0x31323334u + 0x35000000u);
    EXPECT_EQ(u32(written, 28 + 12), 5u);
    EXPECT_EQ(u32(written, 44 + 8), std::uint32_t(data + 8));
    EXPECT_EQ(written.mid(data, 8), QByteArray("12345\0\0\0", 8));
    EXPECT_EQ(written.size(), data + 8 + 4);
}

TEST(SfntReadWrite, AnUnsortedDirectoryIsWrittenSortedWithItsChecksumsRecomputed)
{
    // Directory order zzzz, aaaa, mmmm, each record's checksum garbage.
    QByteArray file = big32(tag("true")) + big16(3) + QByteArray(6, '\0');
    const qsizetype body = 12 + 48;
    const char* tags[] = {"zzzz", "aaaa", "mmmm"};
    const QByteArray datas[] = {"ZZZZ", "AAAAAAAA", "MM"};
    qsizetype offset = body;
    for (int index = 0; index < 3; ++index) {
        file += big32(tag(tags[index])) + big32(0xDEADBEEF) + big32(std::uint32_t(offset))
            + big32(std::uint32_t(datas[index].size()));
        offset += datas[index].size();
    }
    file += "ZZZZAAAAAAAAMM";  // unaligned, as a reader must allow
    // The 0xDEADBEEF checksums do not stop the read.
    const Font read = readSFNT(file, u"x.ttf"_s);
    ASSERT_EQ(read.tables.size(), 3);
    EXPECT_EQ(read.flavor, tag("true"));
    EXPECT_EQ(read.tables[0], (Table{tag("zzzz"), "ZZZZ"})) << "the directory's order, as read";
    EXPECT_EQ(read.tables[2], (Table{tag("mmmm"), "MM"}));

    const QByteArray written = writeSFNT(read);
    EXPECT_EQ(u32(written, 0), 0x00010000u) << "a \"true\" font is written as 0x00010000";
    EXPECT_EQ(u32(written, 12), tag("aaaa"));
    EXPECT_EQ(u32(written, 28), tag("mmmm"));
    EXPECT_EQ(u32(written, 44), tag("zzzz"));
    for (int record = 0; record < 3; ++record) {
        const qsizetype at = 12 + 16 * record;
        // Sums the unpadded data; checksum completes MM with zeros, which is the same as summing
        // its padding.
        EXPECT_EQ(u32(written, at + 4), checksum(written.mid(u32(written, at + 8), u32(written, at + 12))));
    }
    EXPECT_EQ(written.mid(body), QByteArray("AAAAAAAAMM\0\0ZZZZ", 16));
}

TEST(SfntReadWrite, ATableEndingAtTheBufferEndIsReadAndOneBytePastIsNot)
{
    // The body starts at 12 + 16 = 28, so 4 bytes from there end exactly at the file's 32.
    const QByteArray atEnd = sfntFile(0x00010000, {{"abcd", 28, 4}}, "wxyz");
    EXPECT_EQ(readSFNT(atEnd, u"a.ttf"_s).tables, (QList<Table>{{tag("abcd"), "wxyz"}}));
    const QByteArray past = sfntFile(0x00010000, {{"abcd", 28, 5}}, "wxyz");
    EXPECT_THROW(readSFNT(past, u"a.ttf"_s), ConvertError);
    // In 32 bits 0xFFFFFFFF + 2 is 1, which would look like a table ending well inside the file.
    const QByteArray farOffset = sfntFile(0x00010000, {{"abcd", 0xFFFFFFFF, 2}}, "wxyz");
    EXPECT_THROW(readSFNT(farOffset, u"a.ttf"_s), ConvertError) << "no wrap-around of offset + length";
}

TEST(SfntReadWrite, DefectiveDirectoriesAreUnreadableNamingTheFile)
{
    // The last case announces two tables and so needs 12 + 32 = 44 bytes, but has 28.
    const QByteArray cases[] = {
        {},
        QByteArray("\x00\x01\x00\x00\x00", 5),
        sfntFile(0x00010000, {}, QByteArray(32, 'x')),                // no tables
        big32(0x00010000) + big16(1) + QByteArray(6, '\0'),           // 12 bytes, a directory of 28 needed
        big32(0x00010000) + big16(2) + QByteArray(6, '\0') + QByteArray(16, '\0'),
    };
    for (const QByteArray& bytes : cases) {
        try {
            readSFNT(bytes, u"Bad.ttf"_s);
            ADD_FAILURE() << "read " << bytes.toHex().toStdString();
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.kind(), ConvertError::Kind::unreadable);
            EXPECT_EQ(error.name(), u"Bad.ttf"_s);
        }
    }
}

TEST(SfntReadWrite, CffOutlinesAreWrittenAsOtto)
{
    const Table cff{tag("CFF "), "cff!"};
    const Table cff2{tag("CFF2"), "cff2"};
    const Table other{tag("name"), "name"};
    // Either sign is enough, the flavor or a CFF or CFF2 table. The written flavor agrees with
    // that: OTTO replaces 0x00010000 when a CFF table is present.
    EXPECT_TRUE(isCFF({0x00010000, {other, cff}}));
    EXPECT_TRUE(isCFF({0x00010000, {cff2}}));
    EXPECT_TRUE(isCFF({tag("OTTO"), {other}}));
    EXPECT_FALSE(isCFF({tag("true"), {other}}));
    EXPECT_FALSE(isCFF({0x00010000, {{tag("CFF3"), "x"}}}));
    EXPECT_EQ(u32(writeSFNT({0x00010000, {other, cff}}), 0), tag("OTTO"));
    EXPECT_EQ(u32(writeSFNT({tag("OTTO"), {other}}), 0), tag("OTTO"));
    EXPECT_EQ(u32(writeSFNT({tag("true"), {other}}), 0), 0x00010000u);

    const QByteArray otf = test::fontToolsFont(u"otf"_s, {u"Book-Regular"_s});
    ASSERT_FALSE(otf.isEmpty()) << "fontTools could not build the CFF font";
    const Font book = readSFNT(otf, u"Book.otf"_s);
    EXPECT_EQ(u32(writeSFNT(book), 0), tag("OTTO"));
}

TEST(SfntReadWrite, DejaVuRoundTripsWithItsHeadAdjustedSoTheFileSumsToTheMagic)
{
    const QByteArray source = test::dejavu("DejaVuSans.ttf");
    if (source.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    const Font font = readSFNT(source, u"DejaVuSans.ttf"_s);
    const QByteArray written = writeSFNT(font);
    // head's adjustment is the magic less the sum of the file with that field at zero, which
    // brings the whole file to this value.
    EXPECT_EQ(checksum(written), 0xB1B0AFBAu);
    EXPECT_EQ(written.size() % 4, 0);

    const Font back = readSFNT(written, {});
    const QList<Table> sorted = sortedByTag(font.tables);
    ASSERT_EQ(back.tables.size(), sorted.size());
    for (qsizetype index = 0; index < sorted.size(); ++index) {
        EXPECT_EQ(back.tables[index].tag, sorted[index].tag);
        QByteArray expected = sorted[index].data;
        // The adjustment depends on the whole written file, so its four bytes at 8 are taken from
        // the result and the rest of head is compared.
        if (sorted[index].tag == tag("head"))
            expected.replace(8, 4, back.tables[index].data.mid(8, 4));
        EXPECT_EQ(back.tables[index].data, expected) << tagString(sorted[index].tag).toStdString();
    }
    // fontTools reads the written file to the same tables, and its own
    // record checksums agree (it rewrites a font only when they do not).
    EXPECT_EQ(test::fontToolsTables(written), test::tablesByTag(back));
    // normalized has to give what a write and a read would: tag order, the final flavor and the
    // new adjustment.
    EXPECT_EQ(normalized(font), back);
}

TEST(SfntReadWrite, WithoutAHeadNothingIsAdjustedAndAShortHeadIsLeftAsItIs)
{
    // Both tables are in tag order and a multiple of 4 long, so they come back equal in the order
    // given.
    const Font headless{0x00010000, {{tag("abcd"), "12345678"}, {tag("name"), "nnnnnnnnnnnn"}}};
    const QByteArray written = writeSFNT(headless);
    EXPECT_EQ(readSFNT(written, {}).tables, headless.tables);

    // A head of 5 bytes is too short for its adjustment; the table after it
    // keeps its bytes.
    const Font shortHead{0x00010000, {{tag("head"), "HHHHH"}, {tag("hhea"), QByteArray(16, 'h')}}};
    // head takes 8 bytes with its padding, so an adjustment written at offset 8 would land in
    // hhea's first four bytes.
    EXPECT_EQ(readSFNT(writeSFNT(shortHead), {}).tables, shortHead.tables);

    // A full head of 8 + 4 + 42 = 54 bytes whose old adjustment is 0xFFFFFFFF; counting that value
    // in would spoil both sums below.
    const QByteArray head = QByteArray(8, 'a') + "\xFF\xFF\xFF\xFF" + QByteArray(42, 'b');
    const Font withHead{0x00010000, {{tag("head"), head}}};
    const QByteArray adjusted = writeSFNT(withHead);
    EXPECT_EQ(u32(adjusted, 12 + 4), checksum(QByteArray(head).replace(8, 4, QByteArray(4, '\0'))))
        << "head's checksum is taken with its adjustment zero";
    EXPECT_EQ(checksum(adjusted), 0xB1B0AFBAu);
}

} // namespace
} // namespace tarnwick::FontConvert
