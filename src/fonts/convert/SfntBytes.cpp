/*
 * Reads and writes the big-endian numbers, tags and checksums of font files. The readers answer 0
 * instead of going past the end, so a caller can probe a short file before it has checked the
 * size. The functions keep no state and can be called in any order.
 */
#include "fonts/convert/SfntBytes.h"

#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {

std::uint16_t u16(const QByteArray& bytes, qsizetype offset)
{
    // Subtracting from the size cannot overflow as offset + 2 could. For a 1-byte array the limit
    // is -1, so every offset is refused.
    if (offset < 0 || offset > bytes.size() - 2)
        return 0;
    return qFromBigEndian<quint16>(bytes.constData() + offset);
}

std::uint32_t u32(const QByteArray& bytes, qsizetype offset)
{
    if (offset < 0 || offset > bytes.size() - 4)
        return 0;
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

void appendU16(std::uint16_t value, QByteArray& bytes)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

QByteArray bytes32(std::uint32_t value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

QString tagString(std::uint32_t tag)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<unsigned char>(tag >> shift);
        if (byte > 0x7F)
            return u"?"_s;
        text.append(QChar(byte));
    }
    return text;
}

std::uint32_t checksum(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // For 6 bytes, whole is 4: the loop adds one word, and the tail adds bytes 4 and 5 followed by
    // two zeros.
    const qsizetype whole = bytes.size() & ~qsizetype(3);
    std::uint32_t sum = 0;
    for (qsizetype at = 0; at < whole; at += 4)
        sum += qFromBigEndian<quint32>(data + at);
    if (whole < bytes.size()) {
        std::uint32_t last = 0;
        for (qsizetype at = whole; at < whole + 4; ++at)
            last = last << 8 | (at < bytes.size() ? data[at] : 0u);
        sum += last;
    }
    return sum;
}

bool isCFF(const Font& font)
{
    return font.flavor == tag("OTTO") || std::any_of(font.tables.begin(), font.tables.end(), [](const Table& table) {
               return table.tag == tag("CFF ") || table.tag == tag("CFF2");
           });
}

QList<Table> sortedByTag(QList<Table> tables)
{
    // The list came by value, so the caller's order is untouched.
    std::stable_sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    return tables;
}

} // namespace tarnwick::FontConvert
