/*
 * Reads a plain sfnt file into a Font and writes one back. Reading copies the tables out in
 * directory order; writing sorts them, pads them to four bytes and recomputes the header and
 * checksums. normalized chains the two to give a font the form it would have after being saved.
 */
#include "fonts/convert/Sfnt.h"

#include "fonts/convert/SfntBytes.h"

#include <QtEndian>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {

Font readSFNT(const QByteArray& bytes, const QString& name)
{
    const std::uint16_t count = u16(bytes, 4);
    if (count == 0 || bytes.size() < 12 + 16 * qsizetype(count))
        throw ConvertError::unreadable(name);
    Font font{u32(bytes, 0), {}};
    font.tables.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        const qsizetype record = 12 + 16 * index;
        // Both values are widened to 64 bits, so their sum cannot wrap around and slip under the
        // file size.
        const std::uint64_t offset = u32(bytes, record + 8);
        const std::uint64_t length = u32(bytes, record + 12);
        if (offset + length > std::uint64_t(bytes.size()))
            throw ConvertError::unreadable(name);
        font.tables.append({u32(bytes, record), bytes.mid(qsizetype(offset), qsizetype(length))});
    }
    return font;
}

QByteArray writeSFNT(const Font& font, const QString& name)
{
    const qsizetype count = font.tables.size();
    if (count == 0)
        throw ConvertError::failed(name, u"no tables"_s);
    if (count > kMostWrittenTables)
        throw ConvertError::failed(name, u"too many tables"_s);
    QList<Table> tables = sortedByTag(font.tables);
    std::uint64_t size = 12 + 16 * std::uint64_t(count);
    for (Table& table : tables) {
        if (table.tag == tag("head") && table.data.size() >= 12)
            qToBigEndian<quint32>(0, table.data.data() + 8);
        size += padded4(std::uint64_t(table.data.size()));
    }
    // Table offsets are 32-bit fields, so a larger file could not be addressed.
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw ConvertError::failed(name, u"too large for a font file"_s);

    std::uint16_t entrySelector = 0;
    // Finds the largest power of two within the count: 10 tables give selector 3, search range 128
    // and a remainder of 160 - 128 = 32.
    while ((2 << entrySelector) <= count)
        ++entrySelector;
    const auto searchRange = std::uint16_t(16 << entrySelector);

    QByteArray out;
    out.reserve(qsizetype(size));
    // The version follows the tables and not font.flavor.
    out += bytes32(isCFF(font) ? tag("OTTO") : 0x00010000);
    appendU16(std::uint16_t(count), out);
    appendU16(searchRange, out);
    appendU16(entrySelector, out);
    appendU16(std::uint16_t(16 * count - searchRange), out);

    std::uint32_t offset = 12 + 16 * std::uint32_t(count);
    std::optional<std::uint32_t> headOffset;
    for (const Table& table : tables) {
        out += bytes32(table.tag);
        out += bytes32(checksum(table.data));
        out += bytes32(offset);
        out += bytes32(std::uint32_t(table.data.size()));
        // A head too short for its adjustment gets none: the four bytes past
        // it belong to the next table.
        if (table.tag == tag("head"))
            headOffset = table.data.size() >= 12 ? std::optional(offset) : std::nullopt;
        offset += std::uint32_t(padded4(std::uint64_t(table.data.size())));
    }
    for (const Table& table : tables) {
        out += table.data;
        out.append(qsizetype(padded4(std::uint64_t(table.data.size())) - std::uint64_t(table.data.size())), '\0');
    }
    // Comes last, because the sum covers the whole file, directory and padding included, with this
    // field still zero.
    if (headOffset)
        qToBigEndian<quint32>(0xB1B0AFBA - checksum(out), out.data() + *headOffset + 8);
    return out;
}

Font normalized(const Font& font, const QString& name)
{
    // Outside the try block, so a font that cannot be written still throws; only a failed
    // read-back returns the font unchanged.
    const QByteArray written = writeSFNT(font, name);
    try {
        return readSFNT(written, name);
    } catch (const ConvertError&) {
        return font;
    }
}

} // namespace tarnwick::FontConvert
