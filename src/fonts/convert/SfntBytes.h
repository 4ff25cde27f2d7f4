#pragma once

#include "fonts/convert/FontConvert.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <string_view>

// The byte helpers every font container shares: big-endian numbers, tags,
// the OpenType table checksum, and the order writers put tables in.
namespace tarnwick::FontConvert {

// The big-endian number at `offset`; 0 when its bytes are not all inside
// `bytes` (callers take 0 as missing).
std::uint16_t u16(const QByteArray& bytes, qsizetype offset);
std::uint32_t u32(const QByteArray& bytes, qsizetype offset);

void appendU16(std::uint16_t value, QByteArray& bytes);
// The four big-endian bytes of `value`.
QByteArray bytes32(std::uint32_t value);

// A tag from its characters' bytes: value = value × 256 + byte, in 32 bits.
constexpr std::uint32_t tag(std::string_view text)
{
    std::uint32_t value = 0;
    for (const char byte : text)
        value = value * 256 + static_cast<unsigned char>(byte);
    return value;
}

// The tag's four characters, high byte first; "?" when one is not ASCII.
QString tagString(std::uint32_t tag);

// The OpenType checksum: big-endian 32-bit words, the last one completed
// with zero bytes, added with wrap-around.
std::uint32_t checksum(const QByteArray& bytes);

// CFF outlines: an "OTTO" flavor, or a "CFF " or "CFF2" table.
bool isCFF(const Font& font);

// The tables sorted by tag as unsigned numbers; equal tags keep their order.
QList<Table> sortedByTag(QList<Table> tables);

// `length` rounded up to a multiple of 4.
constexpr std::uint64_t padded4(std::uint64_t length) { return (length + 3) & ~std::uint64_t(3); }

} // namespace tarnwick::FontConvert
