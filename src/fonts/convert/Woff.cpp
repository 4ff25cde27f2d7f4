/*
 * Converts fonts to and from the WOFF container. Reading checks the whole directory against the
 * file's size and the inflation limit first, and only then copies or inflates tables, so a bad
 * directory costs no table memory. Writing normalises the font, settles each table's stored form,
 * and then lays out header, directory and data from those sizes. Compression works on raw DEFLATE:
 * the writer puts the zlib header and Adler-32 around it, and the reader steps over them.
 */
#include "fonts/convert/Woff.h"

#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

constexpr qsizetype kHeaderSize = 44;
constexpr qsizetype kEntrySize = 20;

// Raw DEFLATE of `bytes` in one call into a buffer of length + length / 8
// + 1024; none when it fails or does not fit.
std::optional<QByteArray> deflateRaw(const QByteArray& bytes)
{
    // Window bits of -15 ask zlib for raw DEFLATE with a 32 KB window and no header or trailer;
    // storedForm adds those itself.
    z_stream stream{};
    if (deflateInit2(&stream, kWoffDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(bytes.size() + bytes.size() / 8 + 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // All input is handed over at once, so only Z_STREAM_END means a complete stream; Z_OK here
    // means the buffer ran out.
    const int result = deflate(&stream, Z_FINISH);
    const auto written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END || written == 0)
        return std::nullopt;
    out.truncate(written);
    return out;
}

// The stored form of one table: its bytes, or 0x78 0x9C, DEFLATE data and
// the Adler-32 when that whole stream is strictly shorter.
QByteArray storedForm(const QByteArray& table)
{
    // zlib counts in uInt. Stopping at half its range leaves room for deflateRaw's output buffer,
    // which is an eighth larger than the table plus 1024 bytes.
    if (table.isEmpty() || table.size() > std::numeric_limits<uInt>::max() / 2)
        return table;
    const std::optional<QByteArray> deflated = deflateRaw(table);
    // The 6 bytes are the header's two and the Adler-32's four. A 100-byte table must deflate to
    // 93 bytes or fewer: at 94 the stream would be 100 long, and equal lengths tell readWOFF that
    // the table is stored as it is.
    if (!deflated || deflated->size() + 6 >= table.size())
        return table;
    return QByteArray("\x78\x9C", 2) + *deflated + bytes32(adler32(table));
}

} // namespace

std::optional<QByteArray> inflate(const QByteArray& deflated, std::uint32_t expectedLength)
{
    if (deflated.isEmpty())
        return expectedLength == 0 ? std::optional(QByteArray()) : std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(expectedLength), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    int result = Z_OK;
    // zlib stops either at the stream's end or once the buffer is full.
    while (result == Z_OK && stream.avail_out > 0 && stream.avail_in > 0)
        result = ::inflate(&stream, Z_NO_FLUSH);
    const bool full = stream.avail_out == 0;
    inflateEnd(&stream);
    // A full buffer is the test of success, as data that end early leave avail_out above 0. Z_OK
    // is accepted because the stream may hold more than was asked for.
    if (!full || expectedLength == 0 || (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR))
        return std::nullopt;
    return out;
}

std::uint32_t adler32(const QByteArray& bytes)
{
    // With a null pointer zlib returns the starting sum, 1, which is also the result for empty
    // input.
    uLong sum = ::adler32(0, nullptr, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.constData());
    for (qsizetype at = 0; at < bytes.size();) {
        // zlib takes the length as uInt, so larger arrays go in pieces of at most 1 GiB with the
        // sum carried over.
        const auto chunk = uInt(std::min<qsizetype>(bytes.size() - at, 1 << 30));
        sum = ::adler32(sum, data + at, chunk);
        at += chunk;
    }
    return std::uint32_t(sum);
}

Font readWOFF(const QByteArray& bytes, const QString& name)
{
    // A file too short to hold the count reads as 0 and is refused here as well. One table needs
    // at least 44 + 20 = 64 bytes.
    const std::uint16_t count = u16(bytes, 12);
    if (count == 0 || bytes.size() < kHeaderSize + kEntrySize * qsizetype(count))
        throw ConvertError::unreadable(name);
    std::uint64_t inflatedTotal = 0;
    for (qsizetype index = 0; index < count; ++index) {
        const qsizetype entry = kHeaderSize + kEntrySize * index;
        // Kept in 64 bits so that adding the length cannot wrap: in 32 bits 0xFFFFFFF0 + 0x20
        // would become 0x10 and pass the bounds check.
        const std::uint64_t offset = u32(bytes, entry + 4);
        const std::uint32_t compLength = u32(bytes, entry + 8);
        const std::uint32_t origLength = u32(bytes, entry + 12);
        inflatedTotal += origLength;
        if (offset + compLength > std::uint64_t(bytes.size()) || origLength < compLength
            || inflatedTotal > kMostInflatedBytes)
            throw ConvertError::unreadable(name);
    }
    Font font{u32(bytes, 4), {}};
    font.tables.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        const qsizetype entry = kHeaderSize + kEntrySize * index;
        const std::uint32_t tableTag = u32(bytes, entry);
        const auto offset = qsizetype(u32(bytes, entry + 4));
        const std::uint32_t compLength = u32(bytes, entry + 8);
        const std::uint32_t origLength = u32(bytes, entry + 12);
        const QByteArray chunk = bytes.mid(offset, qsizetype(compLength));
        // Equal lengths mark a table stored as it is. Otherwise the chunk needs at least 7 bytes:
        // two of header, four of Adler-32 and one of data. The bounds checked in the first loop
        // keep the copy inside the file and the length given to inflate within the limit.
        if (origLength == compLength) {
            font.tables.append({tableTag, chunk});
            continue;
        }
        // The zlib header is skipped unread and the Adler-32 left unchecked:
        // the DEFLATE data decoding to the table's length is what counts.
        const std::optional<QByteArray> table =
            chunk.size() < 7 ? std::nullopt : inflate(chunk.mid(2), origLength);
        if (!table)
            throw ConvertError::failed(name, u"damaged WOFF table "_s + tagString(tableTag));
        font.tables.append({tableTag, *table});
    }
    return font;
}

QByteArray writeWOFF(const Font& font, const QString& name)
{
    const Font plain = normalized(font, name);
    const QList<Table> tables = sortedByTag(plain.tables);
    QList<QByteArray> stored;
    stored.reserve(tables.size());
    // The size of the unpacked sfnt: 12 bytes of header and 16 per directory entry, so 172 for ten
    // tables, before the padded tables are added.
    std::uint64_t sfntSize = 12 + 16 * std::uint64_t(tables.size());
    std::uint64_t length = kHeaderSize + kEntrySize * std::uint64_t(tables.size());
    for (const Table& table : tables) {
        stored.append(storedForm(table.data));
        sfntSize += padded4(std::uint64_t(table.data.size()));
        length += padded4(std::uint64_t(stored.last().size()));
    }
    // The sums are 64-bit so that this sees the true length. Past it, every offset written below
    // fits 32 bits too, as none goes beyond the length.
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw ConvertError::failed(name, u"too large for WOFF"_s);

    QByteArray out;
    out.reserve(qsizetype(length));
    out += bytes32(tag("wOFF"));
    out += bytes32(isCFF(plain) ? tag("OTTO") : 0x00010000);
    out += bytes32(std::uint32_t(length));
    appendU16(std::uint16_t(tables.size()), out);
    appendU16(0, out);
    out += bytes32(std::uint32_t(sfntSize));
    appendU16(1, out);
    appendU16(0, out);
    // These five 32-bit zeros complete the 44-byte header after the 24 bytes written above.
    out.append(20, '\0');  // no metadata block, no private block

    // Data start right after the directory, at 44 + 200 = 244 for ten tables. Each step is the
    // padded stored size, which must match the padding in the last loop.
    auto offset = std::uint32_t(kHeaderSize + kEntrySize * tables.size());
    for (qsizetype index = 0; index < tables.size(); ++index) {
        out += bytes32(tables[index].tag);
        out += bytes32(offset);
        out += bytes32(std::uint32_t(stored[index].size()));
        out += bytes32(std::uint32_t(tables[index].data.size()));
        // The checksum covers the uncompressed table, whichever form is stored.
        out += bytes32(checksum(tables[index].data));
        offset += std::uint32_t(padded4(std::uint64_t(stored[index].size())));
    }
    for (const QByteArray& form : stored) {
        out += form;
        out.append(qsizetype(padded4(std::uint64_t(form.size())) - std::uint64_t(form.size())), '\0');
    }
    return out;
}

} // namespace tarnwick::FontConvert
