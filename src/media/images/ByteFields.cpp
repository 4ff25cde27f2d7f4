/*
 * Reads a bounds-checked number; the size test comes first because size - 4 would wrap for shorter
 * data.
 */
#include "media/images/ByteFields.h"

#include <QtEndian>

namespace tarnwick::EXR {

std::uint32_t readUInt32LE(QByteArrayView data, std::uint64_t offset)
{
    const auto size = static_cast<std::uint64_t>(data.size());
    if (size < 4 || offset > size - 4)
        return 0;
    return qFromLittleEndian<std::uint32_t>(data.data() + offset);
}

} // namespace tarnwick::EXR
