/*
 * Encodes a picture as a lossless WebP file. encodeLossless subtracts green from red and blue,
 * then predict picks a mode for each block and leaves only the differences from the predicted
 * pixels. writeImage stores first the modes and then these residuals, each under its own prefix
 * codes, and riff wraps the finished bits in the file header. The decoder repeats the predictions
 * from pixels it has already restored, so every formula, rounding and tie here must match the
 * format exactly. The order of the writes is fixed by the format too.
 */
#include "media/webp/LosslessBits.h"
#include "media/webp/PrefixCodes.h"
#include "media/webp/WebPEncoder.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace tarnwick::WebPEncoder {
namespace {

// The bitstream stores width − 1 and height − 1 in 14 bits each.
constexpr int kLargestSide = 16384;
constexpr std::uint32_t kSignature = 0x2f;
constexpr int kBlockBits = 5;  // predictor blocks of 32 × 32
constexpr int kBlock = 1 << kBlockBits;
constexpr int kModes = 14;
constexpr std::uint32_t kBlack = 0xff000000;
constexpr int kImageCodeLimit = 15;
constexpr std::size_t kGreenSymbols = 256 + 24;  // literals and the never used length prefixes
constexpr std::size_t kDistanceSymbols = 40;

enum Transform : std::uint32_t { predictor = 0, subtractGreen = 2 };

// Subtracts each channel modulo 256, two channels at a time. The lanes between them are filled
// with ff to absorb a borrow: green 01 − 02 gives ff and turns the lane above into fe, leaving
// alpha untouched.
std::uint32_t subtractPixels(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t alphaGreen = 0x00ff00ffu + (a & 0xff00ff00u) - (b & 0xff00ff00u);
    const std::uint32_t redBlue = 0xff00ff00u + (a & 0x00ff00ffu) - (b & 0x00ff00ffu);
    return (alphaGreen & 0xff00ff00u) | (redBlue & 0x00ff00ffu);
}

// The mean of each channel, rounded down, without overflow: the shared bits plus half of the
// differing ones. For 5 and 8 that is 0 + (13 >> 1) = 6. The mask drops the bit shifted in from
// the neighbouring channel.
std::uint32_t average2(std::uint32_t a, std::uint32_t b)
{
    return (a & b) + (((a ^ b) >> 1) & 0x7f7f7f7fu);
}

int channel(std::uint32_t word, int shift)
{
    return int((word >> shift) & 0xff);
}

std::uint32_t select(std::uint32_t left, std::uint32_t top, std::uint32_t topLeft)
{
    int towardLeft = 0, towardTop = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The estimate left + top − topLeft lies as far from the left
        // pixel as top lies from topLeft, and the other way round.
        towardLeft += std::abs(channel(top, shift) - channel(topLeft, shift));
        towardTop += std::abs(channel(left, shift) - channel(topLeft, shift));
    }
    // On a tie the format takes the top pixel, so the comparison must stay strict.
    return towardLeft < towardTop ? left : top;
}

// Computes a + b − c in each channel, clamped rather than wrapped: 200 + 100 − 20 gives 255.
std::uint32_t clampAddSubtractFull(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::uint32_t(std::clamp(channel(a, shift) + channel(b, shift) - channel(c, shift), 0, 255)) << shift;
    return out;
}

std::uint32_t clampAddSubtractHalf(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int mean = channel(a, shift);
        // The division must round toward zero as the decoder's does: mean 10 and b 13 give 10 +
        // (−3 / 2) = 9, where a right shift would give 8.
        out |= std::uint32_t(std::clamp(mean + (mean - channel(b, shift)) / 2, 0, 255)) << shift;
    }
    return out;
}

// The prediction of `mode` for a pixel that has a row above and a column
// to its left; TR of the last column is the first pixel of the row, which
// is where the word after T lies.
template <int mode>
std::uint32_t predicted(const std::uint32_t* at, std::size_t width)
{
    const std::uint32_t left = at[-1];
    const std::uint32_t top = at[-std::ptrdiff_t(width)];
    const std::uint32_t topLeft = at[-std::ptrdiff_t(width) - 1];
    const std::uint32_t topRight = at[-std::ptrdiff_t(width) + 1];
    // The mode is chosen at compile time, so the pixel loops carry no test for it. Nested averages
    // round down at each step, so regrouping them would change the prediction.
    if constexpr (mode == 0) return kBlack;
    else if constexpr (mode == 1) return left;
    else if constexpr (mode == 2) return top;
    else if constexpr (mode == 3) return topRight;
    else if constexpr (mode == 4) return topLeft;
    else if constexpr (mode == 5) return average2(average2(left, topRight), top);
    else if constexpr (mode == 6) return average2(left, topLeft);
    else if constexpr (mode == 7) return average2(left, top);
    else if constexpr (mode == 8) return average2(topLeft, top);
    else if constexpr (mode == 9) return average2(top, topRight);
    else if constexpr (mode == 10) return average2(average2(left, topLeft), average2(top, topRight));
    else if constexpr (mode == 11) return select(left, top, topLeft);
    else if constexpr (mode == 12) return clampAddSubtractFull(left, top, topLeft);
    else return clampAddSubtractHalf(average2(left, top), topLeft);
}

// The prediction at (x, y) of a block of `mode`: the picture's first row
// and column have fixed predictions whatever the mode.
template <int mode>
std::uint32_t predictedAt(const std::uint32_t* words, std::size_t width, int x, int y)
{
    const std::uint32_t* at = words + std::size_t(y) * width + std::size_t(x);
    // These cases also keep the reads inside the picture, since the first row has nothing above it
    // and the first column nothing to its left.
    if (y == 0)
        return x == 0 ? kBlack : at[-1];
    if (x == 0)
        return at[-std::ptrdiff_t(width)];
    return predicted<mode>(at, width);
}

// Per residual channel value r, min(r, 256 − r).
constexpr std::array<std::uint8_t, 256> kChannelCost = [] {
    std::array<std::uint8_t, 256> costs{};
    // Residuals wrap, so 255 stands for −1 and costs 1, as 1 does; 128 costs the most.
    for (int value = 0; value < 256; ++value)
        costs[std::size_t(value)] = std::uint8_t(std::min(value, 256 - value));
    return costs;
}();

std::uint32_t residualCost(std::uint32_t residual)
{
    return std::uint32_t(kChannelCost[residual >> 24]) + kChannelCost[(residual >> 16) & 0xff]
           + kChannelCost[(residual >> 8) & 0xff] + kChannelCost[residual & 0xff];
}

// The pixel bounds of a block, with right and bottom exclusive.
struct Block {
    int left, top, right, bottom;
};

// The cost of a block under `mode`, or `limit` as soon as the running cost
// reaches it.
template <int mode>
std::uint64_t blockCost(const std::uint32_t* words, std::size_t width, const Block& block, std::uint64_t limit)
{
    std::uint64_t cost = 0;
    for (int y = block.top; y < block.bottom; ++y) {
        const std::uint32_t* row = words + std::size_t(y) * width;
        for (int x = block.left; x < block.right; ++x) {
            cost += residualCost(subtractPixels(row[x], predictedAt<mode>(words, width, x, y)));
            // Costs only grow, so a mode that reaches the limit cannot win any more. Returning the
            // limit itself makes the caller's strict comparison reject it.
            if (cost >= limit)
                return limit;
        }
    }
    return cost;
}

// Predicts from the untouched words and never from residuals, so the blocks can be handled in any
// order. The output is indexed by picture position, not by block.
template <int mode>
void writeResiduals(const std::uint32_t* words, std::size_t width, const Block& block, std::uint32_t* residuals)
{
    for (int y = block.top; y < block.bottom; ++y)
        for (int x = block.left; x < block.right; ++x) {
            const std::size_t index = std::size_t(y) * width + std::size_t(x);
            residuals[index] = subtractPixels(words[index], predictedAt<mode>(words, width, x, y));
        }
}

using BlockCost = std::uint64_t (*)(const std::uint32_t*, std::size_t, const Block&, std::uint64_t);
using BlockResiduals = void (*)(const std::uint32_t*, std::size_t, const Block&, std::uint32_t*);

template <std::size_t... modes>
constexpr std::array<BlockCost, kModes> costsOf(std::index_sequence<modes...>)
{
    return {&blockCost<int(modes)>...};
}

template <std::size_t... modes>
constexpr std::array<BlockResiduals, kModes> residualsOf(std::index_sequence<modes...>)
{
    return {&writeResiduals<int(modes)>...};
}

// Entry n of both tables is the instance for mode n; predict chooses with the first and writes
// with the second, so their order must agree.
constexpr std::array<BlockCost, kModes> kBlockCosts = costsOf(std::make_index_sequence<kModes>());
constexpr std::array<BlockResiduals, kModes> kBlockResiduals = residualsOf(std::make_index_sequence<kModes>());

struct Predicted {
    std::vector<std::uint32_t> modes;  // one word per block, the mode in its green byte
    std::vector<std::uint32_t> residuals;
};

// Every block takes the cheapest mode, the lower one on a tie; a mode is
// dropped as soon as its running cost reaches the best complete one.
Predicted predict(const std::vector<std::uint32_t>& words, int width, int height)
{
    // Rounded up, so that a partial block at the edge counts: width 33 gives (33 + 31) >> 5 = 2
    // columns, the second one pixel wide.
    const int columns = (width + kBlock - 1) >> kBlockBits;
    const int rows = (height + kBlock - 1) >> kBlockBits;
    Predicted out{std::vector<std::uint32_t>(std::size_t(columns) * std::size_t(rows)),
                  std::vector<std::uint32_t>(words.size())};
    for (int blockY = 0; blockY < rows; ++blockY)
        for (int blockX = 0; blockX < columns; ++blockX) {
            const Block block{blockX * kBlock, blockY * kBlock, std::min(width, (blockX + 1) * kBlock),
                              std::min(height, (blockY + 1) * kBlock)};
            int bestMode = 0;
            // No real cost comes near this start value, so mode 0 is measured in full and sets the
            // first bound.
            std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
            for (int mode = 0; mode < kModes; ++mode) {
                const std::uint64_t cost = kBlockCosts[std::size_t(mode)](words.data(), std::size_t(width), block, best);
                if (cost < best) {
                    best = cost;
                    bestMode = mode;
                }
            }
            // The other three channels stay 0, so their codes in writeImage have a single symbol
            // and take no bits per block.
            out.modes[std::size_t(blockY) * std::size_t(columns) + std::size_t(blockX)] = std::uint32_t(bestMode) << 8;
            kBlockResiduals[std::size_t(bestMode)](words.data(), std::size_t(width), block, out.residuals.data());
        }
    return out;
}

// An image of literal pixels under one group of five prefix codes, without
// a colour cache.
void writeImage(LosslessBits& bits, const std::vector<std::uint32_t>& pixels, bool mainImage)
{
    bits.write(0, 1);
    // Only the main image has this bit, where 0 means one group of codes for the whole picture.
    // Writing it for the mode image would shift everything after it.
    if (mainImage)
        bits.write(0, 1);
    std::vector<std::uint64_t> green(kGreenSymbols, 0), red(256, 0), blue(256, 0), alpha(256, 0),
        distance(kDistanceSymbols, 0);
    for (std::uint32_t pixel : pixels) {
        ++green[(pixel >> 8) & 0xff];
        ++red[(pixel >> 16) & 0xff];
        ++blue[pixel & 0xff];
        ++alpha[pixel >> 24];
    }
    // No pixel refers back, yet the code must exist: one symbol.
    distance[0] = 1;
    // The decoder expects the codes in this order: green, red, blue, alpha, distance.
    const std::array<HuffmanCode, 5> codes{prefixCode(green, kImageCodeLimit), prefixCode(red, kImageCodeLimit),
                                           prefixCode(blue, kImageCodeLimit), prefixCode(alpha, kImageCodeLimit),
                                           prefixCode(distance, kImageCodeLimit)};
    for (const HuffmanCode& code : codes)
        writePrefixCode(bits, code);
    for (std::uint32_t pixel : pixels) {
        writeSymbol(bits, codes[0], int((pixel >> 8) & 0xff));
        writeSymbol(bits, codes[1], int((pixel >> 16) & 0xff));
        writeSymbol(bits, codes[2], int(pixel & 0xff));
        writeSymbol(bits, codes[3], int(pixel >> 24));
    }
}

QByteArray riff(QByteArray bitstream)
{
    // The chunk length leaves out the padding byte, while the RIFF size includes it. A bitstream
    // of 15 bytes gets length 15, one byte of padding and RIFF size 16 + 12 = 28, in a file of 36
    // bytes.
    const quint32 length = quint32(bitstream.size());
    if (bitstream.size() % 2)
        bitstream.append('\0');
    QByteArray file;
    file.reserve(bitstream.size() + 20);
    auto number = [&file](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        file.append(reinterpret_cast<const char*>(&little), 4);
    };
    file.append("RIFF");
    // The 12 bytes are WEBP, VP8L and the chunk length; the first 8 bytes of the file are not
    // counted.
    number(quint32(bitstream.size()) + 12);
    file.append("WEBPVP8L");
    number(length);
    file.append(bitstream);
    return file;
}

} // namespace

QByteArray encodeLossless(int width, int height, std::span<const quint32> pixels)
{
    if (width < 1 || height < 1 || pixels.size() != std::size_t(width) * std::size_t(height))
        throw EncodeError::empty();
    if (width > kLargestSide || height > kLargestSide)
        throw EncodeError::tooLarge();
    bool translucent = false;
    std::vector<std::uint32_t> words(pixels.size());
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        const std::uint32_t word = pixels[index];
        // Any word up to 0xfeffffff has an alpha below 255. The result only sets the header's
        // alpha bit; the alpha values are written either way.
        translucent |= word <= 0xfeffffffu;
        const std::uint32_t green = (word >> 8) & 0xff;
        // The added bits sit just above red and blue and absorb the borrow: red 10 less green 20
        // gives 266 − 20 = 246.
        const std::uint32_t redBlue = ((word & 0x00ff00ffu) + 0x01000100u - (green << 16 | green)) & 0x00ff00ffu;
        words[index] = (word & 0xff00ff00u) | redBlue;
    }
    const Predicted predicted = predict(words, width, height);
    words = {};

    // Two bytes a pixel is only a reservation; the output grows past it when needed.
    LosslessBits bits(qsizetype(pixels.size()) * 2);
    bits.write(kSignature, 8);
    bits.write(std::uint32_t(width - 1), 14);
    bits.write(std::uint32_t(height - 1), 14);
    bits.write(translucent ? 1 : 0, 1);
    bits.write(0, 3);
    // A 1 announces each transform and the 0 after the mode image ends the list. Decoders undo the
    // last transform first, so subtract-green, applied first, is also listed first.
    bits.write(1, 1);
    bits.write(subtractGreen, 2);
    bits.write(1, 1);
    bits.write(predictor, 2);
    // The format stores the block size exponent less 2, so 5 is written as 3. The decoder derives
    // the size of the mode image from it.
    bits.write(kBlockBits - 2, 3);
    writeImage(bits, predicted.modes, false);
    bits.write(0, 1);
    writeImage(bits, predicted.residuals, true);
    return riff(bits.finish());
}

} // namespace tarnwick::WebPEncoder
