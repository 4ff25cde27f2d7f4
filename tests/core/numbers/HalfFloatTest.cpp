#include "core/numbers/HalfFloat.h"

#include <QList>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

TEST(HalfFloat, ValuesBecomeTheirHalvesAsLittleEndianBytes)
{
    const float values[] = {1.0f, -2.0f};
    EXPECT_EQ(float16Data(values), QByteArray::fromHex("003c00c0"));
    EXPECT_EQ(float16Data({}), QByteArray());
}

TEST(HalfFloat, EachValueRoundsToTheNearestHalfTiesToEven)
{
    const struct {
        float value;
        quint16 half;
    } cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {0.1f, 0x2e66},
        {65504.0f, 0x7bff},             // the largest half
        {65519.99f, 0x7bff},
        {65520.0f, 0x7c00},             // halfway to the next power: infinity
        {1e10f, 0x7c00},
        {-1e10f, 0xfc00},
        {1.0f + 0x1p-11f, 0x3c00},      // a tie between 1 and the next half: the even 1
        {1.0f + 3 * 0x1p-11f, 0x3c02},  // a tie to the even above
        {1.0f + 0x1p-11f + 0x1p-20f, 0x3c01},
        {0x1p-14f, 0x0400},             // the smallest normal half
        {0x1p-14f - 0x1p-24f, 0x03ff},  // the largest subnormal
        {0x1p-24f, 0x0001},             // the smallest subnormal
        {0x1p-25f, 0x0000},             // a tie between 0 and it: zero
        {0x1p-25f + 0x1p-35f, 0x0001},
        {3 * 0x1p-25f, 0x0002},         // a tie between 1 and 2 units: 2
        {-3 * 0x1p-25f, 0x8002},
        {0x1p-14f - 0x1p-26f, 0x0400},  // a subnormal rounding up into the normals
        {std::numeric_limits<float>::denorm_min(), 0x0000},
        {std::numeric_limits<float>::infinity(), 0x7c00},
        {-std::numeric_limits<float>::infinity(), 0xfc00},
    };
    for (const auto& each : cases)
        EXPECT_EQ(halfFloat(each.value), each.half) << std::hexfloat << each.value;
}

TEST(HalfFloat, NaNStaysNaNWithItsSign)
{
    for (const quint32 bits : {0x7fc00000u, 0x7f800001u, 0xffc00000u, 0x7fbfffffu}) {
        const quint16 half = halfFloat(std::bit_cast<float>(bits));
        EXPECT_EQ(half & 0x7c00, 0x7c00) << std::hex << bits;
        EXPECT_NE(half & 0x03ff, 0) << "not infinity " << std::hex << bits;
        EXPECT_EQ(half & 0x8000, (bits >> 16) & 0x8000) << std::hex << bits;
    }
}

TEST(HalfFloat, EveryHalfComesBackFromItsOwnValue)
{
    // Each finite half, widened exactly to a float, converts to itself.
    for (quint32 half = 0; half <= 0xffff; ++half) {
        if ((half & 0x7c00) == 0x7c00)
            continue;
        const int exponent = int((half >> 10) & 0x1f);
        const float magnitude = exponent == 0 ? std::ldexp(float(half & 0x3ff), -24)
                                              : std::ldexp(float((half & 0x3ff) | 0x400), exponent - 25);
        const float value = (half & 0x8000) ? -magnitude : magnitude;
        ASSERT_EQ(halfFloat(value), half) << std::hex << half;
    }
}

} // namespace
} // namespace tarnwick
