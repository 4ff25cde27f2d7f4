/*
 * Splits a font collection into its member fonts, each with its own copy of its tables, so data
 * that members share in the collection is repeated. Each count and offset is checked against the
 * size before it is followed, and one bad member fails the whole collection.
 */
#include "fonts/convert/CollectionSplit.h"

#include "fonts/convert/SfntBytes.h"

namespace tarnwick::FontConvert {

QList<Font> splitCollection(const QByteArray& bytes, const QString& name)
{
    const auto size = std::uint64_t(bytes.size());
    const std::uint32_t count = u32(bytes, 8);
    // The header takes 12 bytes and each member offset 4, so two members need at least 20.
    if (bytes.size() < 12 || u32(bytes, 0) != tag("ttcf") || count == 0 || size < 12 + 4 * std::uint64_t(count))
        throw ConvertError::unreadable(name);
    QList<Font> members;
    for (std::uint32_t member = 0; member < count; ++member) {
        const std::uint64_t start = u32(bytes, 12 + 4 * qsizetype(member));
        if (size < start + 12)
            throw ConvertError::unreadable(name);
        const std::uint16_t tables = u16(bytes, qsizetype(start + 4));
        if (tables == 0 || size < start + 12 + 16 * std::uint64_t(tables))
            throw ConvertError::unreadable(name);
        Font font{u32(bytes, qsizetype(start)), {}};
        font.tables.reserve(tables);
        for (std::uint64_t record = start + 12; record < start + 12 + 16 * std::uint64_t(tables); record += 16) {
            const std::uint64_t offset = u32(bytes, qsizetype(record + 8));
            const std::uint64_t length = u32(bytes, qsizetype(record + 12));
            // Added in 64 bits: in 32, FFFFFFF0 + 20 (hex) would wrap to 10 and pass.
            if (offset + length > size)
                throw ConvertError::unreadable(name);
            font.tables.append({u32(bytes, qsizetype(record)), bytes.mid(qsizetype(offset), qsizetype(length))});
        }
        members.append(std::move(font));
    }
    return members;
}

} // namespace tarnwick::FontConvert
