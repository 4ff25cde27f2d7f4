/*
 * Builds small glyphs and font tables byte by byte, runs the WOFF2 glyf transform over them and
 * checks the bytes that come out. simpleGlyph and compositeGlyph make glyph records, fontOf lays
 * them out as a table map, and parts cuts the transformed table back into its streams. A transform
 * that gives up is seen as an empty glyf or hmtx result. The triplet, 255UInt16 and hmtx encoders
 * are also called directly.
 */
#include "fonts/convert/GlyfTransform.h"
#include "fonts/convert/SfntBytes.h"

#include "FontBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick::FontConvert {
namespace {

using test::big16;
using test::big32;

struct Point {
    int x, y;
    bool onCurve = true;
};

// A simple glyph of the contours' end points and the points, every delta
// written as 16 bits; its box is the points' unless `box` is given.
QByteArray simpleGlyph(const std::vector<std::uint16_t>& ends, const std::vector<Point>& points,
                       const QByteArray& instructions = {}, std::optional<std::array<int, 4>> box = std::nullopt,
                       bool overlap = false)
{
    // Seeded from the first point, so `points` must not be empty, even when `box` overrides the
    // result.
    std::array<int, 4> bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& point : points)
        bounds = {std::min(bounds[0], point.x), std::min(bounds[1], point.y), std::max(bounds[2], point.x),
                  std::max(bounds[3], point.y)};
    bounds = box.value_or(bounds);
    QByteArray glyph = big16(std::uint16_t(ends.size()));
    for (const int value : bounds)
        glyph += big16(std::uint16_t(std::int16_t(value)));
    for (const std::uint16_t end : ends)
        glyph += big16(end);
    glyph += big16(std::uint16_t(instructions.size())) + instructions;
    // Bit 0 marks a point on the curve. The short and same-or-positive bits stay clear, which is
    // what makes every coordinate below a signed 16-bit delta. Bit 0x40, the overlap mark, goes on
    // the first point's flag.
    for (std::size_t index = 0; index < points.size(); ++index)
        glyph.append(char((points[index].onCurve ? 1 : 0) | (overlap && index == 0 ? 0x40 : 0)));
    // The first delta is taken from 0. Points with x 0, 10 and 1010 are stored as 0, 10 and 1000.
    int previous = 0;
    for (const Point& point : points) {
        glyph += big16(std::uint16_t(std::int16_t(point.x - previous)));
        previous = point.x;
    }
    previous = 0;
    for (const Point& point : points) {
        glyph += big16(std::uint16_t(std::int16_t(point.y - previous)));
        previous = point.y;
    }
    return glyph;
}

// A composite glyph of records (flags, glyph index, then the record's
// argument and scale bytes) after a box, then `instructions` when given.
QByteArray compositeGlyph(const QByteArray& records, const QByteArray& instructions = {})
{
    QByteArray glyph = big16(0xFFFF) + big16(std::uint16_t(-5)) + big16(std::uint16_t(-6)) + big16(700) + big16(800);
    glyph += records;
    if (!instructions.isEmpty())
        glyph += big16(std::uint16_t(instructions.size())) + instructions;
    return glyph;
}

// A font's tables around `glyphs`: glyf and a long loca of them, head,
// maxp, hhea of `metrics` and hmtx of (advance, bearing) per glyph.
TagMap fontOf(const QList<QByteArray>& glyphs, const std::vector<std::pair<int, int>>& horizontal = {},
              int metrics = 0)
{
    TagMap tables;
    // loca has one entry more than there are glyphs: it opens with 0 and each later entry is where
    // a glyph ends. An empty glyph repeats the offset before it.
    QByteArray glyf, loca = big32(0);
    for (const QByteArray& glyph : glyphs) {
        glyf += glyph;
        loca += big32(std::uint32_t(glyf.size()));
    }
    // head has its full 54 bytes. The offset format is the 16-bit word at 50, so byte 51 is its
    // low byte and 1 selects 32-bit offsets.
    QByteArray head(54, '\0');
    head[51] = 1;  // long offsets
    tables[tag("glyf")] = glyf;
    tables[tag("loca")] = loca;
    tables[tag("head")] = head;
    tables[tag("maxp")] = big32(0x00005000) + big16(std::uint16_t(glyphs.size()));
    if (!horizontal.empty()) {
        tables[tag("hhea")] = QByteArray(34, '\0') + big16(std::uint16_t(metrics));
        QByteArray hmtx;
        // The first `metrics` pairs are written whole, so `metrics` must not exceed
        // horizontal.size(); from the later pairs only the bearing is used and the advance is
        // ignored.
        for (int index = 0; index < metrics; ++index)
            hmtx += big16(std::uint16_t(horizontal[std::size_t(index)].first))
                + big16(std::uint16_t(std::int16_t(horizontal[std::size_t(index)].second)));
        for (std::size_t index = std::size_t(metrics); index < horizontal.size(); ++index)
            hmtx += big16(std::uint16_t(std::int16_t(horizontal[index].second)));
        tables[tag("hmtx")] = hmtx;
    }
    return tables;
}

// The parts of a glyf′ table.
struct Transformed {
    std::uint16_t optionFlags = 0, numGlyphs = 0, indexFormat = 0;
    QByteArray nContour, nPoints, flags, glyphs, composites, bbox, instructions, overlap;
};
Transformed parts(const QByteArray& table)
{
    Transformed out;
    out.optionFlags = u16(table, 2);
    out.numGlyphs = u16(table, 4);
    out.indexFormat = u16(table, 6);
    // The header is 8 bytes of fields and seven 32-bit stream sizes, 8 + 4 × 7 = 36 bytes, and the
    // streams start right after it.
    qsizetype at = 36;
    QByteArray* streams[] = {&out.nContour, &out.nPoints, &out.flags,       &out.glyphs,
                             &out.composites, &out.bbox,   &out.instructions};
    for (int index = 0; index < 7; ++index) {
        const std::uint32_t size = u32(table, 8 + 4 * index);
        *streams[index] = table.mid(at, size);
        at += size;
    }
    // The overlap bitmap has no size in the header, so it is whatever is left after the seven
    // streams.
    out.overlap = table.mid(at);
    return out;
}

// Takes 34 bytes: a 10-byte header, one end point, an instruction length of 0, 4 flags and 16
// bytes of deltas. The size is even, which a loca of half words needs.
const QByteArray square = simpleGlyph({3}, {{0, 0}, {0, 500}, {500, 500}, {500, 0}});

TEST(GlyfTransform, NoGlyphsOrAShortLocaGiveNoTransform)
{
    TagMap none = fontOf({square});
    none[tag("maxp")] = big32(0x00005000) + big16(0);
    EXPECT_FALSE(transformGlyf(none).glyf);
    TagMap shortLoca = fontOf({square, square});
    shortLoca[tag("loca")].chop(1);
    EXPECT_FALSE(transformGlyf(shortLoca).glyf);
    TagMap shortHead = fontOf({square});
    shortHead[tag("head")].chop(1);
    EXPECT_FALSE(transformGlyf(shortHead).glyf);
    TagMap noMaxp = fontOf({square});
    noMaxp.erase(tag("maxp"));
    EXPECT_FALSE(transformGlyf(noMaxp).glyf);
    EXPECT_TRUE(transformGlyf(fontOf({square})).glyf);
}

TEST(GlyfTransform, AShortLocaOfHalfWordsIsReadDoubled)
{
    TagMap tables = fontOf({square, {}});
    // The offsets below are 0, 17 and 17. Doubled, they give the square its 34 bytes and an empty
    // second glyph; read as they are, they would cut the square in half and the transform would be
    // abandoned.
    tables[tag("head")][51] = 0;
    tables[tag("loca")] = big16(0) + big16(std::uint16_t(square.size() / 2)) + big16(std::uint16_t(square.size() / 2));
    const auto transformed = transformGlyf(tables);
    ASSERT_TRUE(transformed.glyf);
    const Transformed out = parts(*transformed.glyf);
    EXPECT_EQ(out.indexFormat, 0);
    EXPECT_EQ(out.nContour, big16(1) + big16(0));
}

TEST(GlyfTransform, EmptyAndZeroContourGlyphsAddTwoZeroBytesAndNothingElse)
{
    const QByteArray zeroContours = big16(0) + big16(std::uint16_t(-40)) + QByteArray(6, '\0');  // xMin −40
    const auto transformed = transformGlyf(fontOf({{}, zeroContours}, {{500, 0}, {500, 0}}, 2));
    ASSERT_TRUE(transformed.glyf);
    const Transformed out = parts(*transformed.glyf);
    EXPECT_EQ(out.numGlyphs, 2);
    EXPECT_EQ(out.indexFormat, 1);
    EXPECT_EQ(out.nContour, QByteArray(4, '\0'));
    EXPECT_TRUE(out.nPoints.isEmpty() && out.flags.isEmpty() && out.glyphs.isEmpty() && out.composites.isEmpty()
                && out.instructions.isEmpty());
    EXPECT_EQ(out.bbox, QByteArray(4, '\0')) << "the bitmap alone";
    // Both bearings 0 match the xMins, which stay 0 for both glyphs.
    ASSERT_TRUE(transformed.hmtx);
    // Both low bits set means no bearings are stored. If −40 were taken as the second glyph's
    // xMin, its bearing of 0 would not match and the proportional bit would be clear.
    EXPECT_EQ(std::uint8_t(transformed.hmtx->at(0)), 3);
}

TEST(GlyfTransform, ASimpleGlyphBecomesItsCountsTripletsAndInstructions)
{
    const QByteArray glyph =
        simpleGlyph({1, 2}, {{0, 0}, {10, -20}, {1010, 1980, false}}, QByteArray("\xB0\x01", 2));
    const Transformed out = parts(*transformGlyf(fontOf({glyph})).glyf);
    EXPECT_EQ(out.nContour, big16(2));
    // Point counts, not end points: ends 1 and 2 give 1 + 1 = 2 points and 2 − 1 = 1 point.
    EXPECT_EQ(out.nPoints, QByteArray("\x02\x01", 2));
    EXPECT_EQ(out.flags, QByteArray("\x01\x19\xFB", 3));  // (0,0); (10,−20); (1000,2000) off the curve
    // Split by point: 00 for (0,0), 93 for (10,−20), 3E 87 D0 for 1000 = 0x3E8 and 2000 = 0x7D0
    // packed as 12 bits each, then 02 for the instruction count.
    EXPECT_EQ(out.glyphs, QByteArray("\x00\x93\x3E\x87\xD0\x02", 6)) << "the triplets, then the instruction count";
    EXPECT_EQ(out.instructions, QByteArray("\xB0\x01", 2));
    EXPECT_EQ(out.bbox, QByteArray(4, '\0')) << "the stored box is the points' box";
    EXPECT_TRUE(out.overlap.isEmpty());
    EXPECT_EQ(out.optionFlags, 0);
}

TEST(GlyfTransform, ShortCoordinatesAndRepeatedFlagsAreDecoded)
{
    // Four points: flags 0x3F (on, x and y short positive) repeated three
    // more times; each x +5, each y +3.
    QByteArray glyph = big16(1) + big16(5) + big16(3) + big16(20) + big16(12) + big16(3) + big16(0);
    glyph += QByteArray("\x3F\x03", 2);
    glyph += QByteArray("\x05\x05\x05\x05", 4) + QByteArray("\x03\x03\x03\x03", 4);
    const Transformed out = parts(*transformGlyf(fontOf({glyph})).glyf);
    EXPECT_EQ(out.nPoints, QByteArray("\x04", 1));
    EXPECT_EQ(out.flags.size(), 4);
    // The points come to x 5, 10, 15, 20 and y 3, 6, 9, 12. A wrong sign or a lost repeat would
    // move their box off the stored one and set a bit here.
    EXPECT_EQ(out.bbox, QByteArray(4, '\0')) << "points (5,3) to (20,12), as stored";
}

TEST(GlyfTransform, TheBoxIsStoredOnlyWhenItDiffersFromThePoints)
{
    const std::vector<Point> points{{0, 0}, {0, 500}, {500, 500}, {500, 0}};
    for (int changed = 0; changed < 4; ++changed) {
        std::array<int, 4> box{0, 0, 500, 500};
        box[std::size_t(changed)] += 1;
        const Transformed out = parts(*transformGlyf(fontOf({square, simpleGlyph({3}, points, {}, box)})).glyf);
        // Glyph 0 owns bit 0x80 of the first byte and stores no box, glyph 1 owns 0x40. The boxes
        // follow the 4-byte bitmap, 8 bytes for each bit set.
        QByteArray expected = QByteArray("\x40\x00\x00\x00", 4);
        for (const int value : box)
            expected += big16(std::uint16_t(value));
        EXPECT_EQ(out.bbox, expected) << "box value " << changed;
    }
}

TEST(GlyfTransform, ACompositeCarriesItsBoxAlwaysAndInstructionsOnlyWhenARecordSaysSo)
{
    // Two records: words with more components, then bytes with one scale.
    const QByteArray records = big16(0x0021) + big16(0) + big16(100) + big16(200) + big16(0x0008) + big16(0)
        + QByteArray("\x01\x02", 2) + big16(0x4000);
    const Transformed plain = parts(*transformGlyf(fontOf({square, compositeGlyph(records)})).glyf);
    EXPECT_EQ(plain.nContour, big16(1) + big16(0xFFFF));
    EXPECT_EQ(plain.composites, records);
    EXPECT_EQ(plain.bbox, QByteArray("\x40\x00\x00\x00", 4) + big16(std::uint16_t(-5)) + big16(std::uint16_t(-6))
                              + big16(700) + big16(800));
    EXPECT_EQ(plain.instructions, QByteArray());
    EXPECT_EQ(plain.glyphs.size(), 4 + 1) << "the square's four triplets and instruction count only";

    QByteArray instructed = records;
    instructed[1] = char(0x21);
    // The flag sits on the first record while the instructions come after the last, so the
    // transform has to remember it across the records.
    instructed[0] = char(0x01);  // bit 8 on the first record
    const Transformed withCode =
        parts(*transformGlyf(fontOf({square, compositeGlyph(instructed, QByteArray("\x2A\x2B\x2C", 3))})).glyf);
    EXPECT_EQ(withCode.instructions, QByteArray("\x2A\x2B\x2C", 3));
    EXPECT_EQ(withCode.glyphs.right(1), QByteArray("\x03", 1));

    // Every record size: words, two-by-two, x and y scale.
    const QByteArray sized = big16(0x00A1) + big16(1) + big16(5) + big16(6) + QByteArray(8, '\x11') + big16(0x0040)
        + big16(0) + QByteArray("\x01\x02", 2) + QByteArray(4, '\x22');
    // 0x00A1 takes 4 + 4 + 8 = 16 bytes and 0x0040 takes 4 + 2 + 4 = 10. A wrong size for the
    // first would make the second start at the wrong byte.
    EXPECT_EQ(parts(*transformGlyf(fontOf({square, compositeGlyph(sized)})).glyf).composites, sized);
}

TEST(GlyfTransform, AnyIrregularGlyphAbandonsTheWholeTransform)
{
    const std::vector<Point> points{{0, 0}, {0, 500}, {500, 500}, {500, 0}, {250, 250}, {260, 260}};
    QByteArray minusTwo = square;
    minusTwo[0] = char(0xFF);
    minusTwo[1] = char(0xFE);
    QList<QByteArray> irregular{
        minusTwo,
        simpleGlyph({5, 5}, points),       // end points that do not increase
        square.left(9),                    // under 10 bytes
        simpleGlyph({0xFFFF}, {{0, 0}}),   // a contour of 65,536 points
    };
    // Every cut of a sound simple or composite glyph runs past its end.
    const QByteArray composite = compositeGlyph(big16(0x0121) + big16(0) + big16(1) + big16(2) + big16(0x0000)
                                                    + big16(0) + QByteArray("\x01\x02", 2),
                                                QByteArray("\x2A", 1));
    // Starts at 10 because shorter glyphs fail on the header alone. The square gives cuts of 10 to
    // 33 bytes, the composite, 27 bytes whole, cuts of 10 to 26.
    for (const QByteArray& whole : {square, composite})
        for (qsizetype size = 10; size < whole.size(); ++size)
            irregular.append(whole.left(size));
    // More flags than points: a repeat past the last point.
    QByteArray overFlagged = big16(1) + QByteArray(8, '\0') + big16(1) + big16(0) + QByteArray("\x39\x02", 2);
    // Flag 0x39 needs no coordinate bytes and stands for three flags with its repeat of 2, one
    // more than the two points. The six spare bytes keep the glyph from failing merely for being
    // too short.
    irregular.append(overFlagged + QByteArray(6, '\0'));
    for (const QByteArray& glyph : irregular) {
        // The bad glyph follows a good one, so streams already begun must be dropped. The bearings
        // are 0 like the square's xMin, so a missing hmtx result is due to the abandoned glyf.
        const auto transformed = transformGlyf(fontOf({square, glyph}, {{500, 0}, {500, 0}}, 2));
        EXPECT_FALSE(transformed.glyf) << glyph.toHex().toStdString();
        EXPECT_FALSE(transformed.hmtx);
    }
    // A glyph reaching past glyf, or running backwards.
    TagMap past = fontOf({square});
    past[tag("loca")] = big32(0) + big32(std::uint32_t(square.size() + 1));
    EXPECT_FALSE(transformGlyf(past).glyf);
    TagMap backwards = fontOf({square, square});
    backwards[tag("loca")] = big32(0) + big32(std::uint32_t(square.size() * 2)) + big32(std::uint32_t(square.size()));
    EXPECT_FALSE(transformGlyf(backwards).glyf);
}

TEST(GlyfTransform, AnOverlapFlagSetsItsBitAndTheOptionAndEndsTheTable)
{
    const QByteArray overlapping = simpleGlyph({3}, {{0, 0}, {0, 500}, {500, 500}, {500, 0}}, {}, {}, true);
    QList<QByteArray> glyphs(9, square);
    glyphs.append(overlapping);  // glyph 9: byte 1, mask 0x40
    const Transformed out = parts(*transformGlyf(fontOf(glyphs)).glyf);
    EXPECT_EQ(out.optionFlags, 1);
    // Ten glyphs take two bytes: this bitmap is rounded up to whole bytes, not to 4-byte words as
    // the box bitmap is.
    EXPECT_EQ(out.overlap, QByteArray("\x00\x40", 2));
    const Transformed none = parts(*transformGlyf(fontOf(QList<QByteArray>(10, square))).glyf);
    EXPECT_EQ(none.optionFlags, 0);
    EXPECT_TRUE(none.overlap.isEmpty());
}

TEST(GlyfTransform, TheBoxBitmapHasAWordPer32Glyphs)
{
    EXPECT_EQ(parts(*transformGlyf(fontOf(QList<QByteArray>(1, square))).glyf).bbox.size(), 4);
    EXPECT_EQ(parts(*transformGlyf(fontOf(QList<QByteArray>(32, square))).glyf).bbox.size(), 4);
    EXPECT_EQ(parts(*transformGlyf(fontOf(QList<QByteArray>(33, square))).glyf).bbox.size(), 8);
    EXPECT_EQ(parts(*transformGlyf(fontOf(QList<QByteArray>(64, square))).glyf).bbox.size(), 8);
}

TEST(GlyfTransform, TripletsTakeTheFirstFormThatFits)
{
    struct Case {
        bool onCurve;
        int dx, dy;
        std::uint8_t flag;
        QByteArray bytes;
    };
    // (0,−300) uses the form for dx = 0: 300 is 0x12C, its high part gives 2, the negative sign
    // adds 0 and being off the curve adds 128, so flag 130 and byte 2C. (700,700) stores 699 =
    // 0x2BB twice: 24 and 8 for the two high parts and 3 for two positive signs go on top of 84,
    // and BB BB holds the rest.
    const Case cases[] = {
        {true, 0, 0, 1, QByteArray("\x00", 1)},
        {false, 0, -300, 130, QByteArray("\x2C", 1)},
        {true, 10, -20, 25, QByteArray("\x93", 1)},
        {true, 1000, 2000, 123, QByteArray("\x3E\x87\xD0", 3)},
        {true, 5000, 0, 127, QByteArray("\x13\x88\x00\x00", 4)},
        {true, -5, 0, 10, QByteArray("\x05", 1)},
        {true, 64, -64, 20 + 0x30 + 0x0C + 1, QByteArray("\xFF", 1)},
        {true, 700, 700, 84 + 24 + 8 + 3, QByteArray("\xBB\xBB", 2)},
    };
    for (const Case& c : cases) {
        QByteArray flags, glyphs;
        appendTriplet(c.onCurve, c.dx, c.dy, flags, glyphs);
        EXPECT_EQ(flags, QByteArray(1, char(c.flag))) << c.dx << "," << c.dy;
        EXPECT_EQ(glyphs, c.bytes) << c.dx << "," << c.dy;
    }
}

TEST(GlyfTransform, Values255UInt16TakeOneToThreeBytes)
{
    // The values sit on both sides of each change of form. 253 to 505 are FF and the value less
    // 253, 506 to 761 are FE and the value less 506; from 762 on, FD and the value in 16 bits, 762
    // being 0x02FA.
    const std::pair<std::uint16_t, QByteArray> cases[] = {
        {252, QByteArray("\xFC", 1)},     {253, QByteArray("\xFF\x00", 2)}, {505, QByteArray("\xFF\xFC", 2)},
        {506, QByteArray("\xFE\x00", 2)}, {761, QByteArray("\xFE\xFF", 2)}, {762, QByteArray("\xFD\x02\xFA", 3)},
        {0, QByteArray("\x00", 1)},       {65535, QByteArray("\xFD\xFF\xFF", 3)},
    };
    for (const auto& [value, bytes] : cases) {
        QByteArray stream;
        append255UInt16(value, stream);
        EXPECT_EQ(stream, bytes) << value;
    }
}

TEST(GlyfTransform, HmtxLeavesOutTheBearingArraysThatFollowTheBoxes)
{
    // Glyph xMins: 0 (square), 0, 0; two proportional metrics, one
    // monospaced bearing.
    const QList<QByteArray> glyphs(3, square);
    // The third pair's advance of 0 does not reach the table, as only two glyphs have full
    // metrics. Bit 0 of the first byte drops the proportional bearings and bit 1 the monospaced
    // ones.
    const auto follow = transformGlyf(fontOf(glyphs, {{500, 0}, {600, 0}, {0, 0}}, 2));
    ASSERT_TRUE(follow.hmtx);
    EXPECT_EQ(*follow.hmtx, QByteArray("\x03", 1) + big16(500) + big16(600));
    EXPECT_EQ(follow.hmtx->size(), 1 + 2 * 2);

    // One bearing of 7 clears bit 0, and then both proportional bearings are written, the matching
    // 0 as well: an array is left out whole or not at all.
    const auto proportionalDiffers = transformGlyf(fontOf(glyphs, {{500, 0}, {600, 7}, {0, 0}}, 2));
    ASSERT_TRUE(proportionalDiffers.hmtx);
    EXPECT_EQ(*proportionalDiffers.hmtx, QByteArray("\x02", 1) + big16(500) + big16(600) + big16(0) + big16(7));

    const auto monospacedDiffers = transformGlyf(fontOf(glyphs, {{500, 0}, {600, 0}, {0, -3}}, 2));
    ASSERT_TRUE(monospacedDiffers.hmtx);
    EXPECT_EQ(*monospacedDiffers.hmtx, QByteArray("\x01", 1) + big16(500) + big16(600) + big16(std::uint16_t(-3)));

    // With a mismatch in each array nothing can be left out, so hmtx gets no transform while glyf
    // keeps its own.
    const auto both = transformGlyf(fontOf(glyphs, {{500, 1}, {600, 0}, {0, -3}}, 2));
    EXPECT_TRUE(both.glyf);
    EXPECT_FALSE(both.hmtx);

    TagMap noHhea = fontOf(glyphs, {{500, 0}, {600, 0}, {0, 0}}, 2);
    // 35 bytes cut the metric count at offset 34 in half.
    noHhea[tag("hhea")].chop(1);
    EXPECT_FALSE(transformGlyf(noHhea).hmtx);
    EXPECT_FALSE(transformHmtx(fontOf(glyphs, {{500, 0}, {600, 0}, {0, 0}}, 2), 1, {0}))
        << "fewer glyphs than metrics";
}

} // namespace
} // namespace tarnwick::FontConvert
