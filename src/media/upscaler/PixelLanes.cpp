#include "media/upscaler/PixelLanes.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>

namespace tarnwick::Upscaler {
namespace {

#if CV_SIMD128
// Sixteen floats as bytes: clamped to 0 … 255 (not a number counts as
// 255, as min returns its second operand then), plus a half, truncated.
cv::v_uint8x16 packedBytes(cv::v_float32x4 a, cv::v_float32x4 b, cv::v_float32x4 c, cv::v_float32x4 d)
{
    const cv::v_float32x4 top = cv::v_setall_f32(255.0f);
    const cv::v_float32x4 zero = cv::v_setzero_f32();
    const cv::v_float32x4 half = cv::v_setall_f32(0.5f);
    const auto toInt = [&](cv::v_float32x4 v) { return cv::v_trunc(cv::v_max(cv::v_min(v, top), zero) + half); };
    return cv::v_pack_u(cv::v_pack(toInt(a), toInt(b)), cv::v_pack(toInt(c), toInt(d)));
}

// Sixteen bytes as four times four floats, written out rather than looped:
// -O2 leaves small loops over vectors rolled, through memory.
void widened(cv::v_uint8x16 bytes, cv::v_float32x4& a, cv::v_float32x4& b, cv::v_float32x4& c, cv::v_float32x4& d)
{
    cv::v_uint16x8 low, high;
    cv::v_expand(bytes, low, high);
    cv::v_uint32x4 first, second, third, fourth;
    cv::v_expand(low, first, second);
    cv::v_expand(high, third, fourth);
    a = cv::v_cvt_f32(cv::v_reinterpret_as_s32(first));
    b = cv::v_cvt_f32(cv::v_reinterpret_as_s32(second));
    c = cv::v_cvt_f32(cv::v_reinterpret_as_s32(third));
    d = cv::v_cvt_f32(cv::v_reinterpret_as_s32(fourth));
}
#endif

uchar clampedByte(float value)
{
    // Not a number fails both tests and becomes 255.
    if (!(value < 255.0f))
        return 255;
    return value < 0.0f ? 0 : uchar(int(value + 0.5f));
}

} // namespace

uchar levelByte(float value)
{
    return clampedByte(value * 255.0f);
}

void addSpread(uchar* bytes, const float* high, const float* low, float above, float below, std::size_t count)
{
    std::size_t i = 0;
#if CV_SIMD128
    const cv::v_float32x4 a = cv::v_setall_f32(above);
    const cv::v_float32x4 b = cv::v_setall_f32(below);
    for (; i + 16 <= count; i += 16) {
        cv::v_float32x4 first, second, third, fourth;
        widened(cv::v_load(bytes + i), first, second, third, fourth);
        const auto plus = [&](cv::v_float32x4 value, std::size_t at) {
            return value + a * cv::v_load(high + at) + b * cv::v_load(low + at);
        };
        cv::v_store(bytes + i, packedBytes(plus(first, i), plus(second, i + 4), plus(third, i + 8),
                                           plus(fourth, i + 12)));
    }
#endif
    for (; i < count; ++i)
        bytes[i] = clampedByte(float(bytes[i]) + above * high[i] + below * low[i]);
}

void blockResiduals(const uchar* source, const uchar* const (&rows)[4], int count, float* into)
{
    for (int x = 0; x < count; ++x, source += 4, into += 4) {
        if (source[3] == 0) {
            std::fill(into, into + 4, 0.0f);
            continue;
        }
#if CV_SIMD128
        // Sixteen bytes a row are one source pixel's block: summed down the
        // rows, then its four result pixels folded onto one.
        cv::v_uint16x8 left = cv::v_setzero_u16(), right = cv::v_setzero_u16();
        for (const uchar* row : rows) {
            cv::v_uint16x8 low, high;
            cv::v_expand(cv::v_load(row + std::size_t(x) * 16), low, high);
            left += low;
            right += high;
        }
        cv::v_uint32x4 first, second;
        cv::v_expand(left + right, first, second);
        const cv::v_float32x4 sums = cv::v_cvt_f32(cv::v_reinterpret_as_s32(first + second));
        const cv::v_float32x4 own{float(source[0]), float(source[1]), float(source[2]), 0.0f};
        // A sixteenth is exact, so this is the division by 16.
        cv::v_store(into, own - sums * cv::v_setall_f32(1.0f / 16.0f));
#else
        int sums[3] = {0, 0, 0};
        for (const uchar* row : rows) {
            const uchar* block = row + std::size_t(x) * 16;
            for (int c = 0; c < 3; ++c)
                sums[c] += block[c] + block[4 + c] + block[8 + c] + block[12 + c];
        }
        for (int c = 0; c < 3; ++c)
            into[c] = float(source[c]) - float(sums[c]) / 16.0f;
#endif
        into[3] = 0.0f;
    }
}

void writeLevels(uchar* pixels, const float* red, const float* green, const float* blue, int count)
{
    int i = 0;
#if CV_SIMD128
    const cv::v_float32x4 scale = cv::v_setall_f32(255.0f);
    const auto levels = [&](const float* from) {
        return packedBytes(cv::v_load(from) * scale, cv::v_load(from + 4) * scale, cv::v_load(from + 8) * scale,
                           cv::v_load(from + 12) * scale);
    };
    const cv::v_uint8x16 opaque = cv::v_setall_u8(255);
    for (; i + 16 <= count; i += 16)
        cv::v_store_interleave(pixels + std::size_t(i) * 4, levels(red + i), levels(green + i), levels(blue + i),
                               opaque);
#endif
    for (; i < count; ++i) {
        uchar* at = pixels + std::size_t(i) * 4;
        at[0] = levelByte(red[i]);
        at[1] = levelByte(green[i]);
        at[2] = levelByte(blue[i]);
        at[3] = 255;
    }
}

} // namespace tarnwick::Upscaler
