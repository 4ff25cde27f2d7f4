#include "core/numbers/HalfFloat.h"

#include <QtEndian>

#include <bit>
#include <cstdint>

namespace tarnwick {

namespace {

// `bits` shifted right by `shift`, rounded to nearest with ties to even.
quint32 roundedShift(quint32 bits, int shift)
{
    const quint32 kept = bits >> shift;
    const quint32 rest = bits & ((quint32(1) << shift) - 1);
    const quint32 half = quint32(1) << (shift - 1);
    return kept + ((rest > half || (rest == half && (kept & 1))) ? 1 : 0);
}

} // namespace

quint16 halfFloat(float value)
{
    const quint32 bits = std::bit_cast<quint32>(value);
    const quint16 sign = quint16((bits >> 16) & 0x8000);
    const int exponent = int((bits >> 23) & 0xff);
    const quint32 mantissa = bits & 0x7fffff;
    if (exponent == 0xff) // infinity, or NaN kept quiet with its top payload bits
        return sign | 0x7c00 | (mantissa ? quint16(0x200 | (mantissa >> 13)) : 0);
    const int halfExponent = exponent - 127 + 15;
    if (halfExponent >= 0x1f)
        return sign | 0x7c00;
    if (halfExponent <= 0) {
        // Subnormal: the half's unit is 2^-24; below half of it is zero.
        if (halfExponent < -10)
            return sign;
        return sign | quint16(roundedShift(mantissa | 0x800000, 14 - halfExponent));
    }
    // A carry out of the mantissa steps the exponent, up to infinity.
    return sign | quint16(roundedShift((quint32(halfExponent) << 23) | mantissa, 13));
}

QByteArray float16Data(std::span<const float> values)
{
    QByteArray bytes(qsizetype(values.size()) * 2, Qt::Uninitialized);
    for (std::size_t i = 0; i < values.size(); ++i)
        qToLittleEndian(halfFloat(values[i]), bytes.data() + 2 * i);
    return bytes;
}

} // namespace tarnwick
