#include "ui/kit/SeparableBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarnwick::SeparableBlur {
namespace {

constexpr int kPasses = 3;

// The widths of the three boxes whose succession comes closest to a
// Gaussian of `sigma`: odd widths, the first few one size below the others.
std::array<int, kPasses> boxWidths(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double lowerCount =
        (12 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) / (-4.0 * lower - 4);
    const int m = int(std::lround(lowerCount));
    std::array<int, kPasses> widths{};
    for (int pass = 0; pass < kPasses; ++pass)
        widths[size_t(pass)] = pass < m ? lower : upper;
    return widths;
}

// One box pass over `count` samples of four channels from `from` into `to`:
// each sample becomes the mean of the `radius` samples on either side and
// itself, samples beyond the ends being zero.
void boxPass(const float* from, float* to, int count, int radius)
{
    const float scale = 1.0f / float(2 * radius + 1);
    std::array<float, 4> sum{};
    // The window before the first sample: samples 0 ... radius - 1.
    for (int at = 0; at < std::min(radius, count); ++at)
        for (size_t channel = 0; channel < 4; ++channel)
            sum[channel] += from[size_t(at) * 4 + channel];
    for (int at = 0; at < count; ++at) {
        const int entering = at + radius;
        const int leaving = at - radius - 1;
        for (size_t channel = 0; channel < 4; ++channel) {
            if (entering < count)
                sum[channel] += from[size_t(entering) * 4 + channel];
            if (leaving >= 0)
                sum[channel] -= from[size_t(leaving) * 4 + channel];
            to[size_t(at) * 4 + channel] = sum[channel] * scale;
        }
    }
}

// Blurs one line of `count` pixels, `stride` floats apart in `pixels`, by
// the three boxes. The line is copied into `padded` between runs of
// transparent pixels as long as the boxes reach together, so that what a
// pass spreads beyond the ends is still there for the next one.
void blurLine(float* pixels, int count, size_t stride, const std::array<int, kPasses>& widths,
              std::vector<float>& padded, std::vector<float>& scratch)
{
    int reach = 0;
    for (const int box : widths)
        reach += (box - 1) / 2;
    const int length = count + 2 * reach;
    padded.assign(size_t(length) * 4, 0.0f);
    scratch.resize(padded.size());
    for (int at = 0; at < count; ++at)
        std::copy_n(pixels + size_t(at) * stride, 4, padded.data() + size_t(at + reach) * 4);
    for (const int box : widths) {
        boxPass(padded.data(), scratch.data(), length, (box - 1) / 2);
        padded.swap(scratch);
    }
    for (int at = 0; at < count; ++at)
        std::copy_n(padded.data() + size_t(at + reach) * 4, 4, pixels + size_t(at) * stride);
}

} // namespace

QImage blurred(const QImage& image, double sigma)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || result.isNull())
        return result;
    const int width = result.width();
    const int height = result.height();

    // Premultiplied channels as floats, so six passes lose nothing to rounding.
    std::vector<float> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(result.constScanLine(y));
        float* out = pixels.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            out[x * 4 + 0] = float(qRed(line[x]));
            out[x * 4 + 1] = float(qGreen(line[x]));
            out[x * 4 + 2] = float(qBlue(line[x]));
            out[x * 4 + 3] = float(qAlpha(line[x]));
        }
    }

    const std::array<int, kPasses> widths = boxWidths(sigma);
    std::vector<float> padded;
    std::vector<float> scratch;
    for (int y = 0; y < height; ++y)
        blurLine(pixels.data() + size_t(y) * size_t(width) * 4, width, 4, widths, padded, scratch);
    for (int x = 0; x < width; ++x)
        blurLine(pixels.data() + size_t(x) * 4, height, size_t(width) * 4, widths, padded, scratch);

    const auto channel = [](float value) { return int(std::clamp(std::lround(value), 0L, 255L)); };
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        const float* in = pixels.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const int alpha = channel(in[x * 4 + 3]);
            // Premultiplied colour never exceeds its alpha.
            out[x] = qRgba(std::min(channel(in[x * 4 + 0]), alpha), std::min(channel(in[x * 4 + 1]), alpha),
                           std::min(channel(in[x * 4 + 2]), alpha), alpha);
        }
    }
    return result;
}

} // namespace tarnwick::SeparableBlur
