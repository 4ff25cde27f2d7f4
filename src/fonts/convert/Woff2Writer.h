#pragma once

#include "fonts/convert/ConvertError.h"
#include "fonts/convert/FontConvert.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// WOFF 2.0 files of one font: a directory of known-tag indexes and
// UIntBase128 lengths, and every table in one Brotli stream. Pure
// functions, any thread.
namespace tarnwick::FontConvert {

// The format's 63 known tags, in its order: index 0 cmap … 10 glyf, 11
// loca … 62 Sill.
const std::array<std::uint32_t, 63>& woff2KnownTags();

// The font as a WOFF2 file, normalised through the sfnt writer first (a
// tag listed twice keeps its first table). With `transform`, glyf and loca
// go as WOFF2's glyph streams and hmtx as its short form wherever they
// can. Throws ConvertError::failed ("font", …) when Brotli fails or the
// font does not fit the format's fields.
QByteArray encodeWOFF2(const Font& font, bool transform = true);

// `value` in 7-bit groups, most significant first, all but the last byte
// with the high bit set: 1 to 5 bytes.
QByteArray uintBase128(std::uint32_t value);

// Brotli at quality 11, window 22, font mode; none when it fails.
std::optional<QByteArray> brotliCompress(const QByteArray& bytes);

} // namespace tarnwick::FontConvert
