#pragma once

#include <QByteArrayView>

#include <cstdint>

// Fixed-size numbers at offsets in a frame file's bytes, as the film and
// EXR readers take them from headers that may lie about their own length.
namespace tarnwick::EXR {

// The four bytes at `offset` as a little-endian unsigned number; 0 when the
// four bytes do not all lie inside `data`.
std::uint32_t readUInt32LE(QByteArrayView data, std::uint64_t offset);

// The name the OpenEXR readers know it by.
inline std::uint32_t uint32LE(QByteArrayView data, std::uint64_t offset)
{
    return readUInt32LE(data, offset);
}

} // namespace tarnwick::EXR
