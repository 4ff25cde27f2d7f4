#pragma once

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// WOFF2's transformed glyf table (which also stands for loca) and its
// transformed hmtx. Any irregular glyph abandons the transform: the writer
// then stores the tables as they are. Pure functions, any thread.
namespace tarnwick::FontConvert {

// A font's tables by tag, one table a tag.
using TagMap = std::map<std::uint32_t, QByteArray>;

struct GlyfTransformed {
    std::optional<QByteArray> glyf;
    std::optional<QByteArray> hmtx;  // only ever with glyf
};

// The seven glyph streams of the font's glyf and loca, and hmtx′ when its
// bearings follow the glyphs' boxes; both absent when glyf, loca, head or
// maxp is missing or short, or any glyph is irregular.
GlyfTransformed transformGlyf(const TagMap& tables);

// hmtx′: the advance widths, and the bearing arrays that differ from the
// glyphs' xMins; absent when both differ or hhea or hmtx is missing or short.
std::optional<QByteArray> transformHmtx(const TagMap& tables, std::uint16_t numGlyphs,
                                        const std::vector<std::int16_t>& xMins);

// One point as WOFF2's triplet: a flag byte (plus 128 off the curve) and
// one to four bytes of the coordinates' deltas.
void appendTriplet(bool onCurve, int dx, int dy, QByteArray& flags, QByteArray& glyphs);

// `value` in WOFF2's 255UInt16 form: one byte below 253, else a marker
// byte (255, 254 or 253) and one or two bytes.
void append255UInt16(std::uint16_t value, QByteArray& stream);

} // namespace tarnwick::FontConvert
