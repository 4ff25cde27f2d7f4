/*
 * Rewrites a font's glyf and loca tables into WOFF2's separate streams, and hmtx into its shorter
 * form. transformGlyf walks the glyphs by their loca offsets and hands each outline to
 * appendSimple or appendComposite, which check it and append to one shared Streams value. Since
 * the streams carry no glyph offsets, glyphs must be added in index order and each must leave
 * exactly what a decoder will expect. One bad glyph therefore abandons everything. The xMin values
 * gathered on the way then let transformHmtx drop side bearings that repeat them.
 */
#include "fonts/convert/GlyfTransform.h"

#include "fonts/convert/SfntBytes.h"

#include <algorithm>
#include <cstdlib>

namespace tarnwick::FontConvert {
namespace {

// Simple-glyph flag bits.
constexpr std::uint8_t kOnCurve = 0x01, kXShort = 0x02, kYShort = 0x04, kRepeat = 0x08, kXSameOrPositive = 0x10,
                       kYSameOrPositive = 0x20, kOverlapSimple = 0x40;
// Component flag bits.
constexpr std::uint16_t kArgsAreWords = 0x0001, kHaveScale = 0x0008, kMoreComponents = 0x0020,
                        kHaveXYScale = 0x0040, kHaveTwoByTwo = 0x0080, kHaveInstructions = 0x0100;

std::int16_t s16(const QByteArray& bytes, qsizetype offset) { return std::int16_t(u16(bytes, offset)); }

void append32(std::uint32_t value, QByteArray& stream) { stream += bytes32(value); }

// Bits run from the most significant down: glyph 10 sets 0x20 in byte 1. The bitmap must already
// be long enough.
void setBit(QByteArray& bitmap, std::uint32_t glyph)
{
    bitmap[qsizetype(glyph >> 3)] = char(std::uint8_t(bitmap[qsizetype(glyph >> 3)]) | (0x80 >> (glyph & 7)));
}

// The glyph streams as they grow, glyph by glyph.
struct Streams {
    // bbox holds only the boxes written out explicitly, and bboxBitmap tells which glyphs have
    // one.
    QByteArray nContour, nPoints, flags, glyphs, composites, bbox, instructions;
    QByteArray bboxBitmap, overlapBitmap;
    bool hasOverlap = false;
};

// Appends the instructions of `length` bytes at `at` of the glyph; false
// when they run past it.
bool appendInstructions(const QByteArray& glyph, qsizetype at, Streams& out)
{
    if (at + 2 > glyph.size())
        return false;
    const std::uint16_t length = u16(glyph, at);
    if (at + 2 + length > glyph.size())
        return false;
    // The length joins the glyph stream while the bytes go to their own stream. Both bounds are
    // checked first, so a failure appends nothing.
    append255UInt16(length, out.glyphs);
    out.instructions.append(glyph.constData() + at + 2, length);
    return true;
}

// Decodes the outline to absolute coordinates and appends only after every bound has passed.
// `contours` must be positive, as ends.front() and ends.back() rely on it.
bool appendSimple(const QByteArray& glyph, std::int16_t contours, std::uint32_t index, Streams& out)
{
    const qsizetype size = glyph.size();
    std::vector<std::uint16_t> ends(static_cast<std::size_t>(contours));
    for (qsizetype contour = 0; contour < contours; ++contour) {
        const qsizetype at = 10 + 2 * contour;
        if (at + 2 > size)
            return false;
        ends[std::size_t(contour)] = u16(glyph, at);
        // End points must rise strictly; an equal one would mean a contour without points.
        if (contour > 0 && ends[std::size_t(contour)] <= ends[std::size_t(contour - 1)])
            return false;
    }
    // A contour of 65,536 points has no 255UInt16 count: irregular as any.
    if (ends.front() == 0xFFFF)
        return false;
    const std::size_t points = std::size_t(ends.back()) + 1;
    const qsizetype instructionsAt = 10 + 2 * qsizetype(contours);
    if (instructionsAt + 2 > size || instructionsAt + 2 + u16(glyph, instructionsAt) > size)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(glyph.constData());

    std::vector<std::uint8_t> flags;
    flags.reserve(points);
    qsizetype at = instructionsAt + 2 + u16(glyph, instructionsAt);
    while (flags.size() < points) {
        if (at >= size)
            return false;
        const std::uint8_t flag = bytes[at++];
        flags.push_back(flag);
        // The byte after a repeating flag counts the further copies: 0x09 followed by 3 covers
        // four points.
        if (flag & kRepeat) {
            if (at >= size)
                return false;
            flags.insert(flags.end(), bytes[at++], flag);
        }
    }
    // The last repeat may overshoot the point count, which makes the glyph irregular.
    if (flags.size() > points)
        return false;

    std::vector<int> xs(points), ys(points);
    // All x deltas are stored before the y deltas, so `at` runs on from one pass to the next. The
    // second bit has two meanings: for a one-byte delta it is the sign (set is positive),
    // otherwise set means the coordinate is unchanged and no bytes are stored.
    for (auto [coordinates, shortBit, sameBit] :
         {std::tuple{&xs, kXShort, kXSameOrPositive}, std::tuple{&ys, kYShort, kYSameOrPositive}}) {
        int value = 0;
        for (std::size_t point = 0; point < points; ++point) {
            const std::uint8_t flag = flags[point];
            if (flag & shortBit) {
                if (at + 1 > size)
                    return false;
                value += (flag & sameBit) ? bytes[at] : -int(bytes[at]);
                at += 1;
            } else if (!(flag & sameBit)) {
                if (at + 2 > size)
                    return false;
                value += s16(glyph, at);
                at += 2;
            }
            (*coordinates)[point] = value;
        }
    }

    appendU16(std::uint16_t(contours), out.nContour);
    // Starting at -1 turns end points into counts: ends 3 and 7 give 4 and 4.
    int previousEnd = -1;
    for (const std::uint16_t end : ends) {
        append255UInt16(std::uint16_t(end - previousEnd), out.nPoints);
        previousEnd = end;
    }
    int x = 0, y = 0;
    for (std::size_t point = 0; point < points; ++point) {
        appendTriplet(flags[point] & kOnCurve, xs[point] - x, ys[point] - y, out.flags, out.glyphs);
        x = xs[point];
        y = ys[point];
    }
    // The result can be ignored because the same bounds were checked above. It must follow the
    // triplets, as a decoder reads the instruction length right after the glyph's last point.
    appendInstructions(glyph, instructionsAt, out);
    // The overlap mark is carried by the first point's flag alone.
    if (flags.front() & kOverlapSimple) {
        setBit(out.overlapBitmap, index);
        out.hasOverlap = true;
    }
    const auto [xMin, xMax] = std::minmax_element(xs.begin(), xs.end());
    const auto [yMin, yMax] = std::minmax_element(ys.begin(), ys.end());
    // A decoder recomputes the box from the points, so it is stored only when the glyph's header
    // disagrees with them.
    if (*xMin != s16(glyph, 2) || *yMin != s16(glyph, 4) || *xMax != s16(glyph, 6) || *yMax != s16(glyph, 8)) {
        setBit(out.bboxBitmap, index);
        out.bbox.append(glyph.constData() + 2, 8);
    }
    return true;
}

bool appendComposite(const QByteArray& glyph, std::uint32_t index, Streams& out)
{
    qsizetype at = 10;
    bool instructions = false;
    std::uint16_t flags = 0;
    do {
        if (at + 4 > glyph.size())
            return false;
        flags = u16(glyph, at);
        instructions = instructions || (flags & kHaveInstructions);
        // A component is flags, a glyph index and two arguments (6 or 8 bytes), then 0, 2, 4 or 8
        // bytes of scale. Flags 0x0021 and then 0x0008 take 8 bytes each, moving `at` from 10 to
        // 18 to 26.
        at += (flags & kArgsAreWords) ? 8 : 6;
        at += (flags & kHaveScale) ? 2 : (flags & kHaveXYScale) ? 4 : (flags & kHaveTwoByTwo) ? 8 : 0;
    } while (flags & kMoreComponents);
    // The loop checks only the first four bytes of a component, so the last one may still run past
    // the glyph.
    if (at > glyph.size())
        return false;
    appendU16(0xFFFF, out.nContour);
    out.composites.append(glyph.constData() + 10, at - 10);
    // A composite has no points of its own to derive a box from, so its box is stored explicitly.
    setBit(out.bboxBitmap, index);
    out.bbox.append(glyph.constData() + 2, 8);
    return !instructions || appendInstructions(glyph, at, out);
}

} // namespace

// The first byte selects the form: 252 is one byte, 300 becomes 255, 47, then 600 becomes 254, 94,
// and 1000 becomes 253, 3, 232.
void append255UInt16(std::uint16_t value, QByteArray& stream)
{
    if (value < 253) {
        stream.append(char(value));
    } else if (value < 506) {
        stream.append(char(255));
        stream.append(char(value - 253));
    } else if (value < 762) {
        stream.append(char(254));
        stream.append(char(value - 506));
    } else {
        stream.append(char(253));
        appendU16(value, stream);
    }
}

void appendTriplet(bool onCurve, int dx, int dy, QByteArray& flags, QByteArray& glyphs)
{
    const int ax = std::abs(dx), ay = std::abs(dy);
    // Bit 0 is set for dx not negative, bit 1 for dy not negative.
    const int sign = (dx >= 0 ? 1 : 0) + (dy >= 0 ? 2 : 0);
    int flag = 0;
    // The shortest form that fits is chosen. On an axis the flag holds the delta's high bits: dx
    // 0, dy -300 gives flag 2 and byte 44.
    if (dx == 0 && ay < 1280) {
        flag = 2 * (ay >> 8) + (dy >= 0 ? 1 : 0);
        glyphs.append(char(ay & 0xFF));
    } else if (dy == 0 && ax < 1280) {
        flag = 10 + 2 * (ax >> 8) + (dx >= 0 ? 1 : 0);
        glyphs.append(char(ax & 0xFF));
    } else if (ax <= 64 && ay <= 64) {
        // Neither delta can be zero from here to the 768 case, since the axis cases took those, so
        // subtracting 1 stays in range. dx 20, dy -5 gives flag 20 + 16 + 0 + 1 = 37 and byte 3 *
        // 16 + 4 = 52.
        flag = 20 + ((ax - 1) & 0x30) + (((ay - 1) >> 2) & 0x0C) + sign;
        glyphs.append(char(((ax - 1) & 0x0F) * 16 + ((ay - 1) & 0x0F)));
    } else if (ax <= 768 && ay <= 768) {
        // dx 300, dy -100 gives flag 84 + 12 + 0 + 1 = 97 and bytes 43 and 99.
        flag = 84 + 12 * ((ax - 1) >> 8) + 4 * ((ay - 1) >> 8) + sign;
        glyphs.append(char((ax - 1) & 0xFF));
        glyphs.append(char((ay - 1) & 0xFF));
    } else if (ax <= 4095 && ay <= 4095) {
        flag = 120 + sign;
        // Two 12-bit values share three bytes: 0x3E8 and 0x7D0 become 3E 87 D0.
        glyphs.append(char(ax >> 4));
        glyphs.append(char((ax & 0x0F) * 16 + (ay >> 8)));
        glyphs.append(char(ay & 0xFF));
    } else {
        flag = 124 + sign;
        glyphs.append(char((ax >> 8) & 0xFF));
        glyphs.append(char(ax & 0xFF));
        glyphs.append(char((ay >> 8) & 0xFF));
        glyphs.append(char(ay & 0xFF));
    }
    // The flag is at most 127 up to here, which leaves the top bit free for off-curve points.
    flags.append(char(flag + (onCurve ? 0 : 128)));
}

GlyfTransformed transformGlyf(const TagMap& tables)
{
    const auto glyfAt = tables.find(tag("glyf")), locaAt = tables.find(tag("loca")), headAt = tables.find(tag("head")),
               maxpAt = tables.find(tag("maxp"));
    if (glyfAt == tables.end() || locaAt == tables.end() || headAt == tables.end() || maxpAt == tables.end())
        return {};
    const QByteArray &glyf = glyfAt->second, &loca = locaAt->second, &head = headAt->second;
    if (head.size() < 54 || maxpAt->second.size() < 6)
        return {};
    const bool longOffsets = u16(head, 50) != 0;
    const std::uint16_t numGlyphs = u16(maxpAt->second, 4);
    // loca has one entry more than there are glyphs, because a glyph ends where the next begins.
    if (numGlyphs == 0 || loca.size() < (longOffsets ? 4 : 2) * (qsizetype(numGlyphs) + 1))
        return {};
    auto locaEntry = [&](std::uint32_t glyph) -> std::uint64_t {
        // Short entries store half the byte offset.
        return longOffsets ? u32(loca, 4 * qsizetype(glyph)) : 2 * std::uint64_t(u16(loca, 2 * qsizetype(glyph)));
    };

    Streams out;
    // This bitmap is padded to four bytes, the overlap bitmap only to whole bytes: 33 glyphs need
    // 8 and 5.
    out.bboxBitmap = QByteArray(4 * ((qsizetype(numGlyphs) + 31) / 32), '\0');
    out.overlapBitmap = QByteArray((qsizetype(numGlyphs) + 7) >> 3, '\0');
    // Glyphs without an outline keep 0, the value their bearing is compared with later.
    std::vector<std::int16_t> xMins(numGlyphs, 0);
    for (std::uint32_t index = 0; index < numGlyphs; ++index) {
        const std::uint64_t start = locaEntry(index), end = locaEntry(index + 1);
        if (end < start || end > std::uint64_t(glyf.size()))
            return {};
        if (start == end) {
            // Empty glyphs still need a contour count, or the counts after them would shift to the
            // wrong glyph.
            appendU16(0, out.nContour);
            continue;
        }
        const QByteArray glyph = glyf.mid(qsizetype(start), qsizetype(end - start));
        if (glyph.size() < 10)
            return {};
        const std::int16_t contours = s16(glyph, 0);
        if (contours == 0) {
            appendU16(0, out.nContour);
            continue;
        }
        xMins[index] = s16(glyph, 2);
        const bool regular = contours > 0 ? appendSimple(glyph, contours, index, out)
                             : contours == -1 ? appendComposite(glyph, index, out)
                                              : false;
        if (!regular)
            return {};
    }

    QByteArray transformed;
    appendU16(0, transformed);
    appendU16(out.hasOverlap ? 1 : 0, transformed);
    appendU16(numGlyphs, transformed);
    appendU16(longOffsets ? 1 : 0, transformed);
    // The sizes must come in the order the streams follow. The box bitmap counts towards the bbox
    // stream; the overlap bitmap has no size here and is announced by the option flag written
    // above.
    for (const qsizetype size : {out.nContour.size(), out.nPoints.size(), out.flags.size(), out.glyphs.size(),
                                 out.composites.size(), out.bboxBitmap.size() + out.bbox.size(),
                                 out.instructions.size()})
        append32(std::uint32_t(size), transformed);
    transformed += out.nContour + out.nPoints + out.flags + out.glyphs + out.composites + out.bboxBitmap + out.bbox
        + out.instructions;
    if (out.hasOverlap)
        transformed += out.overlapBitmap;
    return {transformed, transformHmtx(tables, numGlyphs, xMins)};
}

std::optional<QByteArray> transformHmtx(const TagMap& tables, std::uint16_t numGlyphs,
                                        const std::vector<std::int16_t>& xMins)
{
    const auto hheaAt = tables.find(tag("hhea")), hmtxAt = tables.find(tag("hmtx"));
    if (hheaAt == tables.end() || hheaAt->second.size() < 36 || hmtxAt == tables.end())
        return std::nullopt;
    const QByteArray& hmtx = hmtxAt->second;
    const std::uint16_t metrics = u16(hheaAt->second, 34);
    // Four bytes for each full metric and two for each remaining glyph: 5 glyphs with 3 metrics
    // need 12 + 4 = 16 bytes, the same as 2 * (5 + 3).
    if (metrics == 0 || numGlyphs < metrics || hmtx.size() < 2 * (qsizetype(numGlyphs) + metrics)
        || xMins.size() < numGlyphs)
        return std::nullopt;
    auto bearing = [&](qsizetype glyph) {
        return glyph < metrics ? s16(hmtx, 4 * glyph + 2) : s16(hmtx, 4 * qsizetype(metrics) + 2 * (glyph - metrics));
    };
    // When every glyph has a full metric the second group is empty, stays true and counts as
    // omitted.
    bool proportionalFollow = true, monospacedFollow = true;
    for (qsizetype glyph = 0; glyph < numGlyphs; ++glyph)
        (glyph < metrics ? proportionalFollow : monospacedFollow) &= bearing(glyph) == xMins[std::size_t(glyph)];
    if (!proportionalFollow && !monospacedFollow)
        return std::nullopt;
    QByteArray transformed;
    // A set bit says that the bearing array is left out and is to be taken from the xMins.
    transformed.append(char((proportionalFollow ? 1 : 0) | (monospacedFollow ? 2 : 0)));
    for (qsizetype glyph = 0; glyph < metrics; ++glyph)
        appendU16(u16(hmtx, 4 * glyph), transformed);
    if (!proportionalFollow)
        for (qsizetype glyph = 0; glyph < metrics; ++glyph)
            appendU16(std::uint16_t(bearing(glyph)), transformed);
    if (!monospacedFollow)
        for (qsizetype glyph = metrics; glyph < numGlyphs; ++glyph)
            appendU16(std::uint16_t(bearing(glyph)), transformed);
    return transformed;
}

} // namespace tarnwick::FontConvert
