#include "media/scene/UsdzPackage.h"

#include <zlib.h>

#include <cstdint>

namespace tarnwick {
namespace {

constexpr int kAlignment = 64;
constexpr int kLocalHeaderBytes = 30;
// An extra field of no registered kind, holding only the padding.
constexpr std::uint16_t kPaddingField = 0x5054;
// 1 January 1980, the first day a zip date can hold: the package's bytes
// depend on nothing but the layer.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

void put16(QByteArray& out, std::uint16_t value)
{
    out += char(value & 0xff);
    out += char(value >> 8);
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, std::uint16_t(value & 0xffff));
    put16(out, std::uint16_t(value >> 16));
}

// Version, flags, method (stored), time, date, CRC and the two sizes: the
// part the local and the central header share.
void putEntryFacts(QByteArray& out, std::uint32_t crc, std::uint32_t size)
{
    put16(out, 20);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, kDosDate);
    put32(out, crc);
    put32(out, size);
    put32(out, size);
}

} // namespace

QByteArray usdzPackage(const QByteArray& name, const QByteArray& layer)
{
    const std::uint32_t crc =
        std::uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(layer.constData()), uInt(layer.size())));
    const auto size = std::uint32_t(layer.size());
    int padding = (kAlignment - (kLocalHeaderBytes + int(name.size())) % kAlignment) % kAlignment;
    // A field needs four bytes for its own kind and length.
    if (padding > 0 && padding < 4)
        padding += kAlignment;

    QByteArray out;
    out.reserve(layer.size() + 2 * name.size() + 256);
    put32(out, 0x04034b50);
    putEntryFacts(out, crc, size);
    put16(out, std::uint16_t(name.size()));
    put16(out, std::uint16_t(padding));
    out += name;
    if (padding > 0) {
        put16(out, kPaddingField);
        put16(out, std::uint16_t(padding - 4));
        out += QByteArray(padding - 4, '\0');
    }
    out += layer;

    const auto directoryStart = std::uint32_t(out.size());
    put32(out, 0x02014b50);
    put16(out, 20);  // made by
    putEntryFacts(out, crc, size);
    put16(out, std::uint16_t(name.size()));
    put16(out, 0);  // extra
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, 0);  // where the local header starts
    out += name;
    const auto directorySize = std::uint32_t(out.size()) - directoryStart;

    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, directorySize);
    put32(out, directoryStart);
    put16(out, 0);
    return out;
}

} // namespace tarnwick
