/*
 * Encodes fonts with encodeWOFF2 and takes the files apart again to check what was stored. parsed
 * walks the header and directory and unpacks the Brotli stream; entryOf then picks out one table's
 * flags, lengths and bytes. The inputs are fonts that fontTools builds, DejaVu fonts where they
 * are installed, and tiny fonts of made-up tables. The last test also goes the whole way back
 * through readWOFF2 and has a Python script compare the glyphs.
 */
#include "fonts/convert/FontConversion.h"
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"
#include "fonts/convert/Woff2Writer.h"

#include "FontBytes.h"
#include "support/FontFixtures.h"

#include <brotli/decode.h>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

// One directory entry of a WOFF2 file, and the bytes it stored.
struct Entry {
    // The low six bits are an index into the known tags, 63 meaning that the tag follows; the top
    // two are the transform version.
    std::uint8_t flags = 0;
    std::uint32_t tag = 0;
    std::uint32_t origLength = 0;
    // Empty when the table is stored as it is, which differs from 0: a transformed loca has a
    // length of 0.
    std::optional<std::uint32_t> transformLength;
    QByteArray stored;
};

struct Woff2File {
    std::uint32_t flavor = 0, length = 0, totalSfntSize = 0, totalCompressedSize = 0;
    std::uint16_t numTables = 0;
    QList<Entry> entries;
    qsizetype directoryEnd = 0;
};

// Moves `at` past the number, at most five bytes. 81 00 gives 1, then 1 × 128 + 0 = 128; the clear
// top bit of 00 ends it.
std::uint32_t readBase128(const QByteArray& bytes, qsizetype& at)
{
    std::uint32_t value = 0;
    for (int index = 0; index < 5; ++index) {
        const auto byte = std::uint8_t(bytes.at(at++));
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            break;
    }
    return value;
}

// The file's header and directory, and each entry's stored bytes out of
// the Brotli stream (decoded with libbrotlidec).
Woff2File parsed(const QByteArray& file)
{
    // The braces follow the member order of Woff2File, not the header's: numTables is at 12 but
    // comes last of the numbers.
    Woff2File out{u32(file, 4), u32(file, 8), u32(file, 16), u32(file, 20), u16(file, 12), {}, 0};
    qsizetype at = 48;
    for (int index = 0; index < out.numTables; ++index) {
        Entry entry;
        entry.flags = std::uint8_t(file.at(at++));
        if ((entry.flags & 63) == 63) {
            entry.tag = u32(file, at);
            at += 4;
        } else {
            entry.tag = woff2KnownTags()[entry.flags & 63];
        }
        entry.origLength = readBase128(file, at);
        const int version = entry.flags >> 6;
        // For glyf and loca version 0 is the transformed form and 3 the plain one; for other
        // tables 0 is plain. So 0xCA, version 3 with index 10, is a glyf without a transform
        // length to read.
        const bool transformed = (entry.tag == tag("glyf") || entry.tag == tag("loca")) ? version == 0 : version != 0;
        if (transformed)
            entry.transformLength = readBase128(file, at);
        out.entries.append(entry);
    }
    out.directoryEnd = at;
    // The decoder fails if the buffer is too small, so it gets ample room; `size` goes in as the
    // capacity and comes out as the decoded length.
    std::size_t size = out.totalSfntSize * 2 + 1024;
    QByteArray stream(qsizetype(size), '\0');
    EXPECT_EQ(BrotliDecoderDecompress(out.totalCompressedSize, reinterpret_cast<const std::uint8_t*>(file.constData() + at),
                                      &size, reinterpret_cast<std::uint8_t*>(stream.data())),
              BROTLI_DECODER_RESULT_SUCCESS);
    stream.truncate(qsizetype(size));
    qsizetype offset = 0;
    for (Entry& entry : out.entries) {
        // The stream has no marks between tables, so one wrong length would shift the tables after
        // it.
        const std::uint32_t length = entry.transformLength.value_or(entry.origLength);
        entry.stored = stream.mid(offset, length);
        offset += length;
    }
    EXPECT_EQ(offset, stream.size()) << "the stream holds the stored tables back to back";
    return out;
}

// Points into `file`, so the result lasts only as long as that file does; with a temporary, copy
// from it in the same expression. Null when the tag is absent.
const Entry* entryOf(const Woff2File& file, const char* name)
{
    for (const Entry& entry : file.entries)
        if (entry.tag == tag(name))
            return &entry;
    return nullptr;
}

QByteArray tableOf(const Font& font, const char* name)
{
    for (const Table& table : font.tables)
        if (table.tag == tag(name))
            return table.data;
    return {};
}

Font withTable(Font font, const char* name, const QByteArray& data)
{
    for (Table& table : font.tables)
        if (table.tag == tag(name))
            table.data = data;
    return font;
}

// A TrueType font fontTools builds, whose bearings are its glyphs' xMins.
Font trueTypeFont()
{
    const QByteArray bytes = test::fontToolsFont(u"ttf"_s, {u"Plain-Regular"_s});
    // A function that returns a value cannot use ASSERT, so a failure gives an empty Font and the
    // callers stop on that.
    EXPECT_FALSE(bytes.isEmpty()) << "fontTools could not build the font";
    return bytes.isEmpty() ? Font{} : readSFNT(bytes, {});
}

TEST(Woff2Writer, UIntBase128TakesSevenBitsAByteMostSignificantFirst)
{
    // Bytes before the last have the top bit set. 16384 is 2 to the 14th, so 1, 0, 0 in groups of
    // seven, written 81 80 00; the largest value has only 4 bits left for its first byte, 8F.
    const std::pair<std::uint32_t, QByteArray> cases[] = {
        {0, QByteArray("\x00", 1)},
        {127, QByteArray("\x7F", 1)},
        {128, QByteArray("\x81\x00", 2)},
        {16384, QByteArray("\x81\x80\x00", 3)},
        {4294967295u, QByteArray("\x8F\xFF\xFF\xFF\x7F", 5)},
    };
    for (const auto& [value, bytes] : cases)
        EXPECT_EQ(uintBase128(value), bytes) << value;
}

TEST(Woff2Writer, TheKnownTagsAreTheFormatsSixtyThreeInOrder)
{
    const auto& known = woff2KnownTags();
    EXPECT_EQ(known[0], tag("cmap"));
    EXPECT_EQ(known[3], tag("hmtx"));
    EXPECT_EQ(known[10], tag("glyf"));
    EXPECT_EQ(known[11], tag("loca"));
    EXPECT_EQ(known[13], tag("CFF "));
    EXPECT_EQ(known[62], tag("Sill"));
    EXPECT_EQ(&known, &woff2KnownTags());
}

TEST(Woff2Writer, ATransformableFontStoresGlyphStreamsAnEmptyLocaAndMarksHead)
{
    const Font font = trueTypeFont();
    ASSERT_FALSE(font.tables.isEmpty());
    const Woff2File file = parsed(encodeWOFF2(font));
    EXPECT_EQ(file.flavor, 0x00010000u);
    const Entry* glyf = entryOf(file, "glyf");
    const Entry* loca = entryOf(file, "loca");
    const Entry* hmtx = entryOf(file, "hmtx");
    const Entry* head = entryOf(file, "head");
    ASSERT_TRUE(glyf && loca && hmtx && head);
    EXPECT_EQ(glyf->flags, 10);
    EXPECT_EQ(glyf->origLength, std::uint32_t(tableOf(font, "glyf").size()));
    EXPECT_EQ(glyf->transformLength, std::uint32_t(glyf->stored.size()));
    EXPECT_EQ(loca->flags, 11);
    // The offsets can be worked out again when glyf is rebuilt, so loca keeps an entry with no
    // bytes.
    EXPECT_EQ(loca->transformLength, 0u);
    EXPECT_TRUE(loca->stored.isEmpty());
    EXPECT_EQ(hmtx->flags, 0x43) << "bearings that are the xMins are left out";
    // head's flags word is at 16, so 0x08 in its high byte is bit 11, which says the font went
    // through a lossless conversion.
    EXPECT_EQ(std::uint8_t(head->stored.at(16)), std::uint8_t(tableOf(normalized(font), "head").at(16)) | 0x08);
    EXPECT_EQ(head->stored.left(16), tableOf(normalized(font), "head").left(16)) << "no checksum recomputed";

    // Bearings off their glyphs' xMins, a proportional and a monospaced
    // one (one advance width: glyph 0 is the only proportional glyph),
    // keep hmtx as it is.
    QByteArray hmtxBytes = tableOf(font, "hmtx");
    ASSERT_EQ(u16(tableOf(font, "hhea"), 34), 1);
    // Glyph 0 has a full metric in bytes 0 to 3 and glyph 1 only a bearing in 4 and 5. Both arrays
    // must be off: with one still matching, hmtx would be transformed to leave that one out.
    hmtxBytes[3] = char(hmtxBytes[3] + 1);
    hmtxBytes[5] = char(hmtxBytes[5] + 1);
    const Woff2File offBearing = parsed(encodeWOFF2(withTable(font, "hmtx", hmtxBytes)));
    EXPECT_EQ(entryOf(offBearing, "glyf")->flags, 10);
    EXPECT_EQ(entryOf(offBearing, "hmtx")->flags, 3);
    EXPECT_EQ(entryOf(offBearing, "hmtx")->stored, hmtxBytes);
}

TEST(Woff2Writer, AnAbandonedTransformOrTheSwitchOffStoresTheTablesAsTheyAre)
{
    const Font font = trueTypeFont();
    ASSERT_FALSE(font.tables.isEmpty());
    QByteArray glyf = tableOf(font, "glyf");
    glyf[0] = char(0xFF);
    glyf[1] = char(0xFE);  // the first glyph's contour count −2
    const Font irregular = withTable(font, "glyf", glyf);
    for (const auto& [input, transform] : {std::pair{irregular, true}, std::pair{font, false}}) {
        const Woff2File file = parsed(encodeWOFF2(input, transform));
        const Font plain = normalized(input);
        // 0xCA and 0xCB are version 3 with indexes 10 and 11, the mark of a glyf and loca stored
        // as they are.
        EXPECT_EQ(entryOf(file, "glyf")->flags, 0xCA);
        EXPECT_EQ(entryOf(file, "glyf")->transformLength, std::nullopt);
        EXPECT_EQ(entryOf(file, "glyf")->stored, tableOf(plain, "glyf"));
        EXPECT_EQ(entryOf(file, "loca")->flags, 0xCB);
        EXPECT_EQ(entryOf(file, "loca")->stored, tableOf(plain, "loca"));
        // With the switch off the bearings still match the xMins, yet hmtx stays plain: its
        // transform goes only together with glyf's.
        EXPECT_EQ(entryOf(file, "hmtx")->flags, 3);
        EXPECT_EQ(entryOf(file, "head")->stored, tableOf(plain, "head")) << "head unchanged";
    }
}

TEST(Woff2Writer, CffFontsAreOttoWithNoTransform)
{
    const QByteArray otf = test::fontToolsFont(u"otf"_s, {u"Book-Regular"_s});
    ASSERT_FALSE(otf.isEmpty());
    const Font font = readSFNT(otf, {});
    const Woff2File file = parsed(encodeWOFF2(font));
    EXPECT_EQ(file.flavor, tag("OTTO"));
    for (const Entry& entry : file.entries) {
        EXPECT_EQ(entry.flags >> 6, 0) << tagString(entry.tag).toStdString();
        EXPECT_EQ(entry.stored, tableOf(normalized(font), tagString(entry.tag).toLatin1().constData()));
    }
    EXPECT_EQ(parsed(encodeWOFF2({tag("true"), {{tag("name"), "n"}}})).flavor, 0x00010000u);
    EXPECT_EQ(parsed(encodeWOFF2({0x00010000, {{tag("CFF2"), "c"}}})).flavor, tag("OTTO"));
}

TEST(Woff2Writer, TablesGoInTagOrderWithLocaAfterGlyfOrLast)
{
    Font font{0x00010000, {}};
    // Eight bytes are too few for head, so no transform happens and the order is checked by
    // itself. Capitals sort before small letters, which puts OS/2 first.
    for (const char* name : {"post", "name", "maxp", "loca", "hmtx", "head", "glyf", "cmap", "OS/2"})
        font.tables.append({tag(name), QByteArray(8, 'x')});
    QList<std::uint32_t> order;
    for (const Entry& entry : parsed(encodeWOFF2(font)).entries)
        order.append(entry.tag);
    EXPECT_EQ(order, (QList<std::uint32_t>{tag("OS/2"), tag("cmap"), tag("glyf"), tag("loca"), tag("head"),
                                           tag("hmtx"), tag("maxp"), tag("name"), tag("post")}));
    // Without a glyf to follow, loca goes behind even zzzz.
    const Font noGlyf{0x00010000, {{tag("loca"), "ll"}, {tag("name"), "nn"}, {tag("zzzz"), "zz"}}};
    order.clear();
    for (const Entry& entry : parsed(encodeWOFF2(noGlyf)).entries)
        order.append(entry.tag);
    EXPECT_EQ(order, (QList<std::uint32_t>{tag("name"), tag("zzzz"), tag("loca")}));
}

TEST(Woff2Writer, AnUnknownTagFollowsItsFlagsAndARepeatedTagKeepsItsFirstTable)
{
    const QByteArray file = encodeWOFF2({0x00010000, {{tag("Zzzz"), "abc"}, {tag("name"), "first"}, {tag("name"), "again"}}});
    EXPECT_EQ(u16(file, 12), 2);
    EXPECT_EQ(std::uint8_t(file.at(48)), 63) << "Zzzz sorts first and is unknown";
    EXPECT_EQ(file.mid(49, 4), QByteArray("Zzzz"));
    const Woff2File parts = parsed(file);
    EXPECT_EQ(entryOf(parts, "name")->stored, QByteArray("first"));
    EXPECT_EQ(entryOf(parts, "Zzzz")->stored, QByteArray("abc"));
}

TEST(Woff2Writer, TheHeaderSumsTheSfntSizeAndPadsTheFile)
{
    const Font font{0x00010000, {{tag("aaaa"), QByteArray(54, 'a')}, {tag("bbbb"), QByteArray(6, 'b')},
                                 {tag("cccc"), QByteArray(3, 'c')}}};
    const QByteArray file = encodeWOFF2(font);
    EXPECT_EQ(u32(file, 0), tag("wOF2"));
    // The size of the font unpacked: 12 + 3 × 16 = 60 for header and directory, then 54, 6 and 3
    // padded to 56, 8 and 4, in all 128.
    EXPECT_EQ(u32(file, 16), 128u);
    EXPECT_EQ(u16(file, 24), 1);
    EXPECT_EQ(u16(file, 26), 0);
    EXPECT_EQ(file.mid(28, 20), QByteArray(20, '\0'));

    // Random tables of growing length until the unpadded file is 185 bytes.
    std::mt19937 random(3);
    // Random bytes hardly compress, so the file grows with the table; the fixed seed makes every
    // run meet the same data.
    std::optional<QByteArray> found;
    for (int size = 90; size < 200 && !found; ++size) {
        QByteArray data(size, '\0');
        for (char& byte : data)
            byte = char(random());
        const QByteArray written = encodeWOFF2({0x00010000, {{tag("name"), data}}});
        // directoryEnd already counts the 48-byte header, so the sum is the directory's end plus
        // the compressed size.
        if (48 + parsed(written).directoryEnd - 48 + u32(written, 20) == 185)
            found = written;
    }
    ASSERT_TRUE(found) << "no table gave 185 bytes";
    // 185 is padded to the next multiple of 4, 188, and the header's length counts the padding.
    EXPECT_EQ(u32(*found, 8), 188u);
    EXPECT_EQ(found->size(), 188);
    EXPECT_EQ(found->right(3), QByteArray(3, '\0'));
}

// Whether every glyph of `original` is the same glyph in `decoded`, as
// fontTools reads them: box, contours, points, on-curve bits, components
// and instructions. (The overlap bit is not compared: libwoff2 1.0.2 is
// older than the overlap bitmap and drops it.)
int glyphDifferences(const QByteArray& original, const QByteArray& decoded)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(u"a.ttf"_s), second = folder.filePath(u"b.ttf"_s);
    for (const auto& [path, bytes] : {std::pair{first, original}, std::pair{second, decoded}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return -1;
    }
    QProcess python;
    // Glyphs without contours count as equal whatever their boxes, since the transform does not
    // keep those. A different glyph order fails the assert, and up to five differences go to
    // stderr.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, uR"(
import sys
from fontTools.ttLib import TTFont
a, b = TTFont(sys.argv[1]), TTFont(sys.argv[2])
def key(font, name):
    table = font['glyf']
    g = table[name]
    if g.numberOfContours == 0:
        return ('empty',)
    program = g.program.getBytecode() if hasattr(g, 'program') else b''
    box = (g.xMin, g.yMin, g.xMax, g.yMax)
    if g.isComposite():
        return ('composite', box, [(c.glyphName, getattr(c, 'x', None), getattr(c, 'y', None), c.flags,
                                    str(getattr(c, 'transform', None))) for c in g.components], program)
    coordinates, ends, flags = g.getCoordinates(table)
    return ('simple', box, list(coordinates), list(ends), [f & 1 for f in flags], program)
names = a.getGlyphOrder()
assert names == b.getGlyphOrder()
different = [n for n in names if key(a, n) != key(b, n)]
for n in different[:5]:
    print(n, key(a, n), key(b, n), file=sys.stderr)
print(len(different))
)"_s, first, second});
    // −1 stands for no comparison at all, so a caller expecting 0 also fails when Python or
    // fontTools is missing.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return -1;
    }
    const int differences = python.readAllStandardOutput().trimmed().toInt();
    if (differences != 0)
        ADD_FAILURE() << python.readAllStandardError().toStdString();
    return differences;
}

TEST(Woff2Writer, RealFontsDecodeThroughLibwoff2ToTheirTables)
{
    QList<QByteArray> sources{test::dejavu("DejaVuSans.ttf"), test::dejavu("DejaVuSerif.ttf")};
    if (sources[0].isEmpty() || sources[1].isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    sources.append(test::fontToolsFont(u"ttf-overlap"_s, {u"Overlap-Regular"_s}));
    ASSERT_FALSE(sources.last().isEmpty());
    for (const QByteArray& source : sources) {
        const Font font = normalized(readSFNT(source, {}));
        const QByteArray woff2 = encodeWOFF2(font);
        const Woff2File file = parsed(woff2);
        // Shows the transform was not abandoned; without it the comparison below would prove
        // little.
        EXPECT_EQ(entryOf(file, "glyf")->flags, 10);
        const Font decoded = readWOFF2(woff2, u32(woff2, 4), u"x.woff2"_s);
        ASSERT_EQ(decoded.tables.size(), font.tables.size());
        for (const Table& table : font.tables) {
            const QByteArray back = tableOf(decoded, tagString(table.tag).toLatin1().constData());
            // Their bytes may differ after rebuilding, for instance in how flags and deltas are
            // packed, so they are compared as glyphs below.
            if (table.tag == tag("glyf") || table.tag == tag("loca"))
                continue;
            if (table.tag == tag("head")) {
                QByteArray expected = table.data;
                expected[16] = char(expected[16] | 0x08);
                // Bytes 8 to 11, the adjustment, are left out because it depends on the rebuilt
                // glyf as well.
                EXPECT_EQ(back.left(8) + back.mid(12), expected.left(8) + expected.mid(12));
            } else {
                EXPECT_EQ(back, table.data) << tagString(table.tag).toStdString();
            }
        }
        EXPECT_EQ(glyphDifferences(writeSFNT(font), writeSFNT(decoded)), 0);
    }
    // The overlap font's glyf′: optionFlags 1, and the bitmap of its five
    // glyphs ends the table with glyph A's bit.
    const QByteArray glyf = entryOf(parsed(encodeWOFF2(readSFNT(sources.last(), {}))), "glyf")->stored;
    EXPECT_EQ(u16(glyf, 2), 1);
    EXPECT_EQ(u16(glyf, 4), 5);
    // Five glyphs take one byte, and 0x40 is the bit of glyph 1.
    EXPECT_EQ(glyf.right(1), QByteArray("\x40", 1));
}

} // namespace
} // namespace tarnwick::FontConvert
