#pragma once

#include "media/webp/LosslessBits.h"
#include "media/webp/WebPEncoder.h"

#include <cstdint>
#include <span>
#include <vector>

// The prefix codes of the lossless bitstream: built from symbol counts,
// limited in length by flattening the counts, made canonical and written
// in the format's simple or run-length coded form.
namespace tarnwick::WebPEncoder {

// Huffman code lengths of `counts` (0 for a symbol never counted) no longer
// than `limit` bits: while the longest is too long, every used count below
// a floor is raised to it and the floor doubles. A lone used symbol gets
// length 1. At least one count must be non-zero.
std::vector<std::uint8_t> codeLengths(std::span<const std::uint64_t> counts, int limit);

// The canonical codes of the lengths, each bit-reversed within its length.
std::vector<std::uint16_t> canonicalCodes(std::span<const std::uint8_t> lengths);

// The code of `counts` limited to `limit` bits, with its canonical codes.
HuffmanCode prefixCode(std::span<const std::uint64_t> counts, int limit);

// The lengths in run-length tokens: 16 repeats the previous non-zero length
// (8 before any), 17 and 18 are runs of zeros.
std::vector<Token> lengthTokens(std::span<const std::uint8_t> lengths);

// Writes the code's lengths: the simple form for one or two used symbols
// below 256, else the run-length tokens under a code-length code.
void writePrefixCode(LosslessBits& bits, const HuffmanCode& code);

// Writes one symbol with its code; nothing for a code of a single symbol.
inline void writeSymbol(LosslessBits& bits, const HuffmanCode& code, int symbol)
{
    if (!code.single)
        bits.write(code.bits[std::size_t(symbol)], code.lengths[std::size_t(symbol)]);
}

} // namespace tarnwick::WebPEncoder
