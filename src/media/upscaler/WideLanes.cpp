#include "media/upscaler/WideLanes.h"

#include <opencv2/core/utility.hpp>

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarnwick::Upscaler::WideLanes {

#if defined(__x86_64__)

bool available()
{
    return cv::useOptimized() && cv::checkHardwareSupport(CV_CPU_AVX2);
}

// Lambdas would not inherit the target, so the steps are functions.

// One step of addSpread at the 32 bytes from `at`: `values` holds pixels
// x and x + 1's mixed values in its low half, x + 1 and x + 2's in its
// high half, and each half does what one step of the 128-bit lanes does,
// with no value crossing between the halves. The weights are 64 times the
// eighths, so each sum's 1024ths of a byte are its upper 16 bits: red and
// blue are summed in one register, green and alpha in another, and their
// upper halves blended side by side come out in the pixels' order.
[[gnu::target("avx2")]] inline void spreadStep(uchar* at, __m256i values)
{
    const __m256i zero = _mm256_setzero_si256();
    // Pixel x's red beside pixel x + 1's, then blue, twice; likewise green
    // and alpha.
    const __m256i redBlue = _mm256_shuffle_epi8(
        values, _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 1, 8, 9, 4, 5, 12, 13, 0, 1, 8, 9, 4, 5, 12, 13)));
    const __m256i greenAlpha = _mm256_shuffle_epi8(
        values, _mm256_broadcastsi128_si256(_mm_setr_epi8(2, 3, 10, 11, 6, 7, 14, 15, 2, 3, 10, 11, 6, 7, 14, 15)));
    // 64 × the eighths of pixel x and of x + 1 for result pixels 4x + 2
    // and 4x + 3, then for 4x + 4 and 4x + 5.
    const __m256i leading
        = _mm256_setr_epi16(448, 64, 448, 64, 320, 192, 320, 192, 448, 64, 448, 64, 320, 192, 320, 192);
    const __m256i trailing
        = _mm256_setr_epi16(192, 320, 192, 320, 64, 448, 64, 448, 192, 320, 192, 320, 64, 448, 64, 448);
    const __m256i first = _mm256_blend_epi16(_mm256_srli_epi32(_mm256_madd_epi16(redBlue, leading), 16),
                                             _mm256_madd_epi16(greenAlpha, leading), 0xaa);
    const __m256i second = _mm256_blend_epi16(_mm256_srli_epi32(_mm256_madd_epi16(redBlue, trailing), 16),
                                              _mm256_madd_epi16(greenAlpha, trailing), 0xaa);
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i lower = _mm256_adds_epi16(_mm256_unpacklo_epi8(bytes, zero), first);
    const __m256i upper = _mm256_adds_epi16(_mm256_unpackhi_epi8(bytes, zero), second);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_packus_epi16(lower, upper));
}

[[gnu::target("avx2")]] int addSpread(uchar* row, const qint16* mixed, int width)
{
    int x = 0;
    // Four source pixels a turn: two loads give both steps' values.
    for (; x + 4 < width; x += 4) {
        const qint16* from = mixed + std::size_t(x) * 4;
        const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4));
        uchar* at = row + (std::size_t(x) * 4 + 2) * 4;
        spreadStep(at, _mm256_permute2x128_si256(near, far, 0x20));
        spreadStep(at + 32, _mm256_permute2x128_si256(near, far, 0x31));
    }
    for (; x + 2 < width; x += 2) {
        const qint16* from = mixed + std::size_t(x) * 4;
        spreadStep(row + (std::size_t(x) * 4 + 2) * 4,
                   _mm256_inserti128_si256(
                       _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4)), 1));
    }
    return x;
}

// Two source pixels' block sums, one a 128-bit half, in the low four
// values of each half: each row's bytes ordered so that a channel's two
// pixels lie side by side, which one multiply-add by ones sums.
[[gnu::target("avx2")]] inline __m256i blockSums(const uchar* const (&rows)[4], std::size_t offset)
{
    const __m256i order
        = _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
    const __m256i ones = _mm256_set1_epi8(1);
    // Written out: -O2 leaves a loop over the rows rolled.
    const __m256i first = _mm256_maddubs_epi16(
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[0] + offset)), order), ones);
    const __m256i second = _mm256_maddubs_epi16(
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[1] + offset)), order), ones);
    const __m256i third = _mm256_maddubs_epi16(
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[2] + offset)), order), ones);
    const __m256i fourth = _mm256_maddubs_epi16(
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[3] + offset)), order), ones);
    const __m256i sums = _mm256_add_epi16(_mm256_add_epi16(first, second), _mm256_add_epi16(third, fourth));
    return _mm256_add_epi16(sums, _mm256_srli_si256(sums, 8));
}

[[gnu::target("avx2")]] int blockResiduals(const uchar* source, const uchar* const (&rows)[4], int count,
                                           qint16* into)
{
    const __m256i colours = _mm256_set1_epi64x(0x0000ffffffffffff);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        // Pixels x and x + 1 in the halves of the one, x + 2 and x + 3 of
        // the other, brought into the source's order.
        const __m256i pairs = _mm256_unpacklo_epi64(blockSums(rows, std::size_t(x) * 16),
                                                    blockSums(rows, std::size_t(x + 2) * 16));
        const __m256i sums = _mm256_permute4x64_epi64(pairs, 0 | 2 << 2 | 1 << 4 | 3 << 6);
        const __m256i own
            = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + std::size_t(x) * 4)));
        const __m256i residual = _mm256_sub_epi16(_mm256_slli_epi16(own, 4), sums);
        // Each pixel's alpha of 0, spread over its four values.
        const __m256i clear = _mm256_cmpeq_epi16(own, _mm256_setzero_si256());
        const __m256i hidden = _mm256_shufflelo_epi16(_mm256_shufflehi_epi16(clear, 0xff), 0xff);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(into + std::size_t(x) * 4),
                            _mm256_andnot_si256(hidden, _mm256_and_si256(residual, colours)));
    }
    return x;
}

[[gnu::target("avx2")]] int mixRows(const qint16* high, const qint16* low, int below, int count, qint16* into)
{
    const __m256i a = _mm256_set1_epi16(qint16(8 - below));
    const __m256i b = _mm256_set1_epi16(qint16(below));
    const __m256i half = _mm256_set1_epi16(64);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i up = _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(high + i)), a);
        const __m256i down = _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(low + i)), b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(into + i), _mm256_adds_epi16(_mm256_adds_epi16(up, down), half));
    }
    return i;
}

// Eight levels of one channel (the network's values, min giving 1 for not
// a number and max +0 for -0, which adds up the same) weighed against the
// eight bytes `shift` bits up in the pixels below, in doubles in
// fadeLevels' order, as eight whole numbers 0 … 255.
[[gnu::target("avx2")]] inline __m256i fadedChannel(const float* plane, __m256i below, int shift, __m256d firstWeight,
                                                    __m256d secondWeight)
{
    const __m256 levels = _mm256_mul_ps(
        _mm256_max_ps(_mm256_min_ps(_mm256_loadu_ps(plane), _mm256_set1_ps(1.0f)), _mm256_setzero_ps()),
        _mm256_set1_ps(255.0f));
    const __m256i bytes = _mm256_and_si256(_mm256_srli_epi32(below, shift), _mm256_set1_epi32(0xff));
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m128i first = _mm256_cvttpd_epi32(_mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(levels)), firstWeight),
                      _mm256_mul_pd(_mm256_sub_pd(one, firstWeight),
                                    _mm256_cvtepi32_pd(_mm256_castsi256_si128(bytes)))),
        half));
    const __m128i second = _mm256_cvttpd_epi32(_mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(levels, 1)), secondWeight),
                      _mm256_mul_pd(_mm256_sub_pd(one, secondWeight),
                                    _mm256_cvtepi32_pd(_mm256_extracti128_si256(bytes, 1)))),
        half));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
}

[[gnu::target("avx2")]] int fadeLevels(uchar* pixels, const float* red, const float* green, const float* blue,
                                       const double* weights, double rowWeight, int count)
{
    const __m256d across = _mm256_set1_pd(rowWeight);
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uchar* at = pixels + std::size_t(i) * 4;
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256d first = _mm256_mul_pd(_mm256_loadu_pd(weights + i), across);
        const __m256d second = _mm256_mul_pd(_mm256_loadu_pd(weights + i + 4), across);
        const __m256i r = fadedChannel(red + i, below, 0, first, second);
        const __m256i g = fadedChannel(green + i, below, 8, first, second);
        const __m256i b = fadedChannel(blue + i, below, 16, first, second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                            _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                                            _mm256_or_si256(_mm256_slli_epi32(b, 16), opaque)));
    }
    return i;
}

[[gnu::target("avx2")]] int windowRow(const uchar* pixels, int count, float* red, float* green, float* blue)
{
    const __m256 scale = _mm256_set1_ps(255.0f);
    const __m256i byte = _mm256_set1_epi32(0xff);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + std::size_t(i) * 4));
        const __m256i r = _mm256_and_si256(eight, byte);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(eight, 8), byte);
        const __m256i b = _mm256_and_si256(_mm256_srli_epi32(eight, 16), byte);
        _mm256_storeu_ps(red + i, _mm256_div_ps(_mm256_cvtepi32_ps(r), scale));
        _mm256_storeu_ps(green + i, _mm256_div_ps(_mm256_cvtepi32_ps(g), scale));
        _mm256_storeu_ps(blue + i, _mm256_div_ps(_mm256_cvtepi32_ps(b), scale));
    }
    return i;
}

// Eight network values of a channel as whole levels: v × 255, at most 255
// (min gives its second operand for not a number), plus a half,
// truncated; what lies below 0 (the lowest number when far out) the packs
// after raise to 0.
[[gnu::target("avx2")]] inline __m256i levels(const float* plane)
{
    const __m256 scale = _mm256_set1_ps(255.0f);
    return _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_min_ps(_mm256_mul_ps(_mm256_loadu_ps(plane), scale), scale), _mm256_set1_ps(0.5f)));
}

// Eight pixels of levels, alpha 255, the packs clamping to 0 … 255.
[[gnu::target("avx2")]] inline void levelPixels(uchar* into, const float* red, const float* green, const float* blue,
                                                __m256i order)
{
    const __m256i redGreen = _mm256_packs_epi32(levels(red), levels(green));
    const __m256i blueAlpha = _mm256_packs_epi32(levels(blue), _mm256_set1_epi32(255));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(into),
                        _mm256_shuffle_epi8(_mm256_packus_epi16(redGreen, blueAlpha), order));
}

[[gnu::target("avx2")]] int writeLevels(uchar* pixels, const float* red, const float* green, const float* blue,
                                        int count)
{
    // Within each 128-bit half, four reds, greens, blues and alphas become
    // four pixels.
    const __m256i order = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    int i = 0;
    // Two steps a turn, as the turn itself costs a step's fifth.
    for (; i + 16 <= count; i += 16) {
        levelPixels(pixels + std::size_t(i) * 4, red + i, green + i, blue + i, order);
        levelPixels(pixels + std::size_t(i + 8) * 4, red + i + 8, green + i + 8, blue + i + 8, order);
    }
    for (; i + 8 <= count; i += 8)
        levelPixels(pixels + std::size_t(i) * 4, red + i, green + i, blue + i, order);
    return i;
}

#else

bool available()
{
    return false;
}

int addSpread(uchar*, const qint16*, int)
{
    return 0;
}

int blockResiduals(const uchar*, const uchar* const (&)[4], int, qint16*)
{
    return 0;
}

int mixRows(const qint16*, const qint16*, int, int, qint16*)
{
    return 0;
}

int fadeLevels(uchar*, const float*, const float*, const float*, const double*, double, int)
{
    return 0;
}

int windowRow(const uchar*, int, float*, float*, float*)
{
    return 0;
}

int writeLevels(uchar*, const float*, const float*, const float*, int)
{
    return 0;
}

#endif

} // namespace tarnwick::Upscaler::WideLanes
