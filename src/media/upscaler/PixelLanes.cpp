#include "media/upscaler/PixelLanes.h"

#include "media/upscaler/WideLanes.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>

namespace tarnwick::Upscaler {
namespace {

#if CV_SIMD128
// Sixteen floats as bytes: at most 255 (not a number counts as 255, as
// min returns its second operand then), plus a half, truncated; what lies
// below 0 truncates to 0 or below, or to the lowest number when far out,
// and the saturating packs make all of it 0.
cv::v_uint8x16 packedBytes(cv::v_float32x4 a, cv::v_float32x4 b, cv::v_float32x4 c, cv::v_float32x4 d)
{
    const cv::v_float32x4 top = cv::v_setall_f32(255.0f);
    const cv::v_float32x4 half = cv::v_setall_f32(0.5f);
    const auto toInt = [&](cv::v_float32x4 v) { return cv::v_trunc(cv::v_min(v, top) + half); };
    return cv::v_pack_u(cv::v_pack(toInt(a), toInt(b)), cv::v_pack(toInt(c), toInt(d)));
}

#endif

uchar clampedByte(float value)
{
    // Not a number fails both tests and becomes 255.
    if (!(value < 255.0f))
        return 255;
    return value < 0.0f ? 0 : uchar(int(value + 0.5f));
}

// A network value as a byte's worth: at least 1 (or not a number) is 255,
// below 0 is 0, else multiplied in floats as levelByte does.
double level(float value)
{
    if (!(value < 1.0f))
        return 255.0;
    return value < 0.0f ? 0.0 : double(value * 255.0f);
}

} // namespace

uchar levelByte(float value)
{
    return clampedByte(value * 255.0f);
}

void fadeLevels(uchar* pixels, const float* red, const float* green, const float* blue, const double* weights,
                double rowWeight, int count)
{
    int i = WideLanes::available() ? WideLanes::fadeLevels(pixels, red, green, blue, weights, rowWeight, count) : 0;
#if CV_SIMD128_64F
    const cv::v_float64x2 across = cv::v_setall_f64(rowWeight);
    const cv::v_float64x2 one = cv::v_setall_f64(1.0);
    const cv::v_float64x2 half = cv::v_setall_f64(0.5);
    const cv::v_float32x4 top = cv::v_setall_f32(1.0f);
    const cv::v_float32x4 zero = cv::v_setzero_f32();
    const cv::v_float32x4 scale = cv::v_setall_f32(255.0f);
    for (; i + 16 <= count; i += 16) {
        // The same products and sums in the same order as level and the
        // tail below, two doubles at a time, so the same bytes.
        cv::v_float64x2 weight[8], keep[8];
        for (int j = 0; j < 8; ++j) {
            weight[j] = cv::v_load(weights + i + 2 * j) * across;
            keep[j] = one - weight[j];
        }
        // Sixteen levels of a channel faded into the sixteen bytes below.
        // min gives 1 for not a number; max gives +0 for -0, which adds up
        // the same.
        const auto faded = [&](const float* plane, cv::v_uint8x16 below) {
            cv::v_uint16x8 low, high;
            cv::v_expand(below, low, high);
            cv::v_uint32x4 under[4];
            cv::v_expand(low, under[0], under[1]);
            cv::v_expand(high, under[2], under[3]);
            cv::v_int32x4 bytes[4];
            for (int q = 0; q < 4; ++q) {
                const cv::v_float32x4 levels = cv::v_max(cv::v_min(cv::v_load(plane + i + 4 * q), top), zero) * scale;
                const cv::v_int32x4 there = cv::v_reinterpret_as_s32(under[q]);
                const cv::v_int32x4 first
                    = cv::v_trunc(cv::v_cvt_f64(levels) * weight[2 * q] + keep[2 * q] * cv::v_cvt_f64(there) + half);
                const cv::v_int32x4 second = cv::v_trunc(cv::v_cvt_f64_high(levels) * weight[2 * q + 1]
                                                         + keep[2 * q + 1] * cv::v_cvt_f64_high(there) + half);
                bytes[q] = cv::v_combine_low(first, second);
            }
            return cv::v_pack_u(cv::v_pack(bytes[0], bytes[1]), cv::v_pack(bytes[2], bytes[3]));
        };
        uchar* at = pixels + std::size_t(i) * 4;
        cv::v_uint8x16 r, g, b, a;
        cv::v_load_deinterleave(at, r, g, b, a);
        cv::v_store_interleave(at, faded(red, r), faded(green, g), faded(blue, b), cv::v_setall_u8(255));
    }
#endif
    for (; i < count; ++i) {
        const double weight = weights[i] * rowWeight;
        uchar* pixel = pixels + std::size_t(i) * 4;
        const float here[3] = {red[i], green[i], blue[i]};
        for (int c = 0; c < 3; ++c)
            pixel[c] = uchar(int(level(here[c]) * weight + (1.0 - weight) * pixel[c] + 0.5));
        pixel[3] = 255;
    }
}

void blockResiduals(const uchar* source, const uchar* const (&rows)[4], int count, qint16* into)
{
    int x = WideLanes::available() ? WideLanes::blockResiduals(source, rows, count, into) : 0;
#if CV_SIMD128
    // A source pixel's block as four sums, one a channel: sixteen bytes a
    // row are its four result pixels, summed down the rows (written out:
    // -O2 leaves the loop rolled, through memory), then folded.
    const auto blockSums = [&](int at) {
        const std::size_t offset = std::size_t(at) * 16;
        cv::v_uint16x8 low[4], high[4];
        cv::v_expand(cv::v_load(rows[0] + offset), low[0], high[0]);
        cv::v_expand(cv::v_load(rows[1] + offset), low[1], high[1]);
        cv::v_expand(cv::v_load(rows[2] + offset), low[2], high[2]);
        cv::v_expand(cv::v_load(rows[3] + offset), low[3], high[3]);
        return ((low[0] + low[1]) + (low[2] + low[3])) + ((high[0] + high[1]) + (high[2] + high[3]));
    };
    // A pixel's four lanes kept where its alpha is not 0, its fourth never.
    const auto shown = [](uchar alpha) { return alpha == 0 ? qint64(0) : qint64(0x0000ffffffffffff); };
    for (; x + 2 <= count; x += 2) {
        const cv::v_uint16x8 first = blockSums(x);
        const cv::v_uint16x8 second = blockSums(x + 1);
        const cv::v_uint16x8 sums = cv::v_combine_low(first, second) + cv::v_combine_high(first, second);
        const uchar* own = source + std::size_t(x) * 4;
        const cv::v_int16x8 residual
            = cv::v_reinterpret_as_s16(cv::v_load_expand(own) << 4) - cv::v_reinterpret_as_s16(sums);
        const cv::v_int64x2 kept{shown(own[3]), shown(own[7])};
        cv::v_store(into + std::size_t(x) * 4, residual & cv::v_reinterpret_as_s16(kept));
    }
#endif
    for (; x < count; ++x) {
        const uchar* own = source + std::size_t(x) * 4;
        qint16* residual = into + std::size_t(x) * 4;
        residual[3] = 0;
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (const uchar* row : rows) {
                const uchar* block = row + std::size_t(x) * 16;
                sum += block[c] + block[4 + c] + block[8 + c] + block[12 + c];
            }
            residual[c] = own[3] == 0 ? 0 : qint16(16 * own[c] - sum);
        }
    }
}

void mixRows(const qint16* high, const qint16* low, int below, int count, qint16* into)
{
    const int above = 8 - below;
    int i = WideLanes::available() ? WideLanes::mixRows(high, low, below, count, into) : 0;
#if CV_SIMD128
    const cv::v_int16x8 a = cv::v_setall_s16(qint16(above));
    const cv::v_int16x8 b = cv::v_setall_s16(qint16(below));
    const cv::v_int16x8 half = cv::v_setall_s16(64);
    // Every product and sum stays within 8 × 4080 + 64.
    for (; i + 8 <= count; i += 8)
        cv::v_store(into + i, cv::v_mul_wrap(cv::v_load(high + i), a) + cv::v_mul_wrap(cv::v_load(low + i), b) + half);
#endif
    for (; i < count; ++i)
        into[i] = qint16(above * high[i] + below * low[i] + 64);
}

void addSpread(uchar* row, const qint16* mixed, int width)
{
    // Result pixel i's centre lies (2i - 3) / 8 source pixels past the
    // first source centre: the first two and the last two stand beyond the
    // outer centres and take their pixel whole (eight eighths), and the
    // four from 4x + 2 lie 1, 3, 5 and 7 eighths of the way from pixel x
    // to pixel x + 1. The weights sum to 8, so the 64 in each mixed value
    // becomes the half that rounds.
    const auto byte = [](uchar value, int change) { return uchar(std::clamp(value + (change >> 10), 0, 255)); };
    const auto whole = [&](int from, int pixel) {
        for (int c = 0; c < 4; ++c)
            row[pixel * 4 + c] = byte(row[pixel * 4 + c], 8 * mixed[from * 4 + c]);
    };
    whole(0, 0);
    whole(0, 1);
    whole(width - 1, 4 * width - 2);
    whole(width - 1, 4 * width - 1);
    int x = WideLanes::available() ? WideLanes::addSpread(row, mixed, width) : 0;
#if CV_SIMD128
    // Each weight pair (eighths of pixel x, of pixel x + 1) beside the
    // values it weighs.
    const cv::v_int16x8 weights[4] = {{7, 1, 7, 1, 7, 1, 7, 1},
                                      {5, 3, 5, 3, 5, 3, 5, 3},
                                      {3, 5, 3, 5, 3, 5, 3, 5},
                                      {1, 7, 1, 7, 1, 7, 1, 7}};
    for (; x + 1 < width; ++x) {
        const qint16* from = mixed + std::size_t(x) * 4;
        cv::v_int16x8 paired, unused;
        cv::v_zip(cv::v_load_low(from), cv::v_load_low(from + 4), paired, unused);
        const auto change = [&](int m) { return cv::v_shr<10>(cv::v_dotprod(paired, weights[m])); };
        uchar* at = row + (std::size_t(x) * 4 + 2) * 4;
        cv::v_uint16x8 lower, upper;
        cv::v_expand(cv::v_load(at), lower, upper);
        cv::v_store(at, cv::v_pack_u(cv::v_reinterpret_as_s16(lower) + cv::v_pack(change(0), change(1)),
                                     cv::v_reinterpret_as_s16(upper) + cv::v_pack(change(2), change(3))));
    }
#endif
    for (; x + 1 < width; ++x)
        for (int m = 0; m < 4; ++m) {
            const int far = 2 * m + 1;
            uchar* pixel = row + (std::size_t(x) * 4 + 2 + m) * 4;
            for (int c = 0; c < 4; ++c)
                pixel[c] = byte(pixel[c], (8 - far) * mixed[std::size_t(x) * 4 + c]
                                              + far * mixed[std::size_t(x + 1) * 4 + c]);
        }
}

void windowRow(const uchar* pixels, int count, float* red, float* green, float* blue)
{
    int i = WideLanes::available() ? WideLanes::windowRow(pixels, count, red, green, blue) : 0;
#if CV_SIMD128
    const cv::v_float32x4 scale = cv::v_setall_f32(255.0f);
    // Sixteen bytes of a channel as floats divided by 255, in four stores.
    const auto store = [&](cv::v_uint8x16 bytes, float* into) {
        cv::v_uint16x8 low, high;
        cv::v_expand(bytes, low, high);
        cv::v_uint32x4 first, second, third, fourth;
        cv::v_expand(low, first, second);
        cv::v_expand(high, third, fourth);
        cv::v_store(into, cv::v_cvt_f32(cv::v_reinterpret_as_s32(first)) / scale);
        cv::v_store(into + 4, cv::v_cvt_f32(cv::v_reinterpret_as_s32(second)) / scale);
        cv::v_store(into + 8, cv::v_cvt_f32(cv::v_reinterpret_as_s32(third)) / scale);
        cv::v_store(into + 12, cv::v_cvt_f32(cv::v_reinterpret_as_s32(fourth)) / scale);
    };
    for (; i + 16 <= count; i += 16) {
        cv::v_uint8x16 r, g, b, a;
        cv::v_load_deinterleave(pixels + std::size_t(i) * 4, r, g, b, a);
        store(r, red + i);
        store(g, green + i);
        store(b, blue + i);
    }
#endif
    for (; i < count; ++i) {
        const uchar* pixel = pixels + std::size_t(i) * 4;
        red[i] = float(pixel[0]) / 255.0f;
        green[i] = float(pixel[1]) / 255.0f;
        blue[i] = float(pixel[2]) / 255.0f;
    }
}

void writeLevels(uchar* pixels, const float* red, const float* green, const float* blue, int count)
{
    int i = WideLanes::available() ? WideLanes::writeLevels(pixels, red, green, blue, count) : 0;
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
