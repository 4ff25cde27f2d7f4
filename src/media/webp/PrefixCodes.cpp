/*
 * Turns symbol counts into length-limited prefix codes and writes what a decoder needs to rebuild
 * them. Counts pass through codeLengths, which retries huffmanLengths until the limit holds, and
 * then through canonicalCodes. Since canonical codes follow from the lengths alone,
 * writePrefixCode stores no code bits; in its longer form it calls prefixCode again for the tokens
 * that carry the lengths. A code must be written before the first symbol under it, and both from
 * the same HuffmanCode.
 */
#include "media/webp/PrefixCodes.h"

#include <algorithm>
#include <array>

namespace tarnwick::WebPEncoder {
namespace {

constexpr int kLongestLength = 15;
constexpr int kCodeLengthCodeLimit = 7;
constexpr int kCodeLengthSymbols = 19;
// The order the format stores the code-length code's own lengths in.
constexpr std::array<int, kCodeLengthSymbols> kCodeLengthOrder{17, 18, 0, 1, 2, 3, 4, 5, 16, 6,
                                                               7,  8,  9, 10, 11, 12, 13, 14, 15};
constexpr int kRepeatPrevious = 16;
constexpr int kShortZeros = 17;
constexpr int kLongZeros = 18;
constexpr std::uint8_t kFirstPrevious = 8;

struct Node {
    std::uint64_t weight = 0;
    std::vector<int> symbols;
};

// Huffman lengths of the used counts, merging the two lightest nodes; the
// merged node goes after every node as heavy, as a stable sort of the list
// with it appended at the end would place it.
std::vector<std::uint8_t> huffmanLengths(std::span<const std::uint64_t> counts)
{
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    std::vector<Node> nodes;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol)
        if (counts[symbol] > 0)
            nodes.push_back({counts[symbol], {int(symbol)}});
    // A lone symbol is never merged and would keep length 0, which means unused.
    if (nodes.size() == 1) {
        lengths[std::size_t(nodes.front().symbols.front())] = 1;
        return lengths;
    }
    std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return a.weight < b.weight; });
    while (nodes.size() > 1) {
        Node merged{nodes[0].weight + nodes[1].weight, std::move(nodes[0].symbols)};
        merged.symbols.insert(merged.symbols.end(), nodes[1].symbols.begin(), nodes[1].symbols.end());
        // Each merge puts one more branch above its symbols. Counts 1, 1, 2 first give lengths 1,
        // 1, 0; the merged weight 2 lands behind the other 2, and the last merge gives 2, 2, 1.
        for (int symbol : merged.symbols)
            ++lengths[std::size_t(symbol)];
        nodes.erase(nodes.begin(), nodes.begin() + 2);
        const auto after = std::upper_bound(nodes.begin(), nodes.end(), merged.weight,
                                            [](std::uint64_t weight, const Node& node) { return weight < node.weight; });
        nodes.insert(after, std::move(merged));
    }
    return lengths;
}

void emitRepeated(std::vector<Token>& tokens, int symbol, int count)
{
    for (int index = 0; index < count; ++index)
        tokens.push_back({symbol, std::nullopt});
}

} // namespace

std::vector<std::uint8_t> codeLengths(std::span<const std::uint64_t> counts, int limit)
{
    std::vector<std::uint64_t> floored(counts.begin(), counts.end());
    // Floor 1 leaves the counts as they are. Counts 1, 1, 2, 4 under limit 2 first give 3, 3, 2,
    // 1; floor 2 makes them 2, 2, 2, 4 and every length 2. The loop ends only if 2^limit is at
    // least the number of used symbols, as equal weights give the flattest tree.
    for (std::uint64_t floor = 1;; floor *= 2) {
        for (std::size_t symbol = 0; symbol < counts.size(); ++symbol)
            floored[symbol] = counts[symbol] == 0 ? 0 : std::max(counts[symbol], floor);
        std::vector<std::uint8_t> lengths = huffmanLengths(floored);
        if (*std::max_element(lengths.begin(), lengths.end()) <= limit)
            return lengths;
    }
}

std::vector<std::uint16_t> canonicalCodes(std::span<const std::uint8_t> lengths)
{
    std::array<int, kLongestLength + 2> perLength{};
    for (std::uint8_t length : lengths)
        if (length > 0)
            ++perLength[length];
    std::array<int, kLongestLength + 2> next{};
    // The first code of a length follows the last shorter code, with a zero appended. Lengths 2,
    // 1, 2 start length 1 at 0 and length 2 at binary 10, so the symbols get 10, 0 and 11 before
    // reversal. The arrays reach index 16 for the write at length 15.
    for (int length = 1; length <= kLongestLength; ++length)
        next[std::size_t(length + 1)] = (next[std::size_t(length)] + perLength[std::size_t(length)]) * 2;
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const int length = lengths[symbol];
        if (length == 0)
            continue;
        const int code = next[std::size_t(length)]++;
        int reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((code >> bit) & 1) << (length - 1 - bit);
        codes[symbol] = std::uint16_t(reversed);
    }
    return codes;
}

HuffmanCode prefixCode(std::span<const std::uint64_t> counts, int limit)
{
    HuffmanCode code;
    code.lengths = codeLengths(counts, limit);
    code.bits = canonicalCodes(code.lengths);
    code.single = std::count_if(counts.begin(), counts.end(), [](std::uint64_t count) { return count > 0; }) == 1;
    return code;
}

std::vector<Token> lengthTokens(std::span<const std::uint8_t> lengths)
{
    std::vector<Token> tokens;
    int previous = kFirstPrevious;
    for (std::size_t start = 0; start < lengths.size();) {
        const int value = lengths[start];
        std::size_t end = start;
        while (end < lengths.size() && lengths[end] == value)
            ++end;
        int remaining = int(end - start);
        start = end;
        if (value != 0) {
            // A repeat token copies the last non-zero length, so a new length must appear once in
            // full. Zeros leave `previous` alone: 5, 0, 5, 5, 5 becomes 5, 0 and one repeat of
            // three.
            if (value != previous) {
                tokens.push_back({value, std::nullopt});
                --remaining;
            }
            while (remaining >= 3) {
                const int run = std::min(remaining, 6);
                tokens.push_back({kRepeatPrevious, Token::Extra{run - 3, 2}});
                remaining -= run;
            }
            emitRepeated(tokens, value, remaining);
            previous = value;
        } else {
            while (remaining >= 3) {
                // Token 17 holds 3 to 10 zeros, token 18 holds 11 to 138. A run of 140 becomes one
                // of 138 and two plain zeros.
                if (remaining < 11) {
                    tokens.push_back({kShortZeros, Token::Extra{remaining - 3, 3}});
                    remaining = 0;
                    break;
                }
                const int run = std::min(remaining, 138);
                tokens.push_back({kLongZeros, Token::Extra{run - 11, 7}});
                remaining -= run;
            }
            emitRepeated(tokens, 0, remaining);
        }
    }
    return tokens;
}

void writePrefixCode(LosslessBits& bits, const HuffmanCode& code)
{
    std::vector<int> used;
    // A third used symbol already rules out the simple form, so the scan stops there. At least one
    // length must be non-zero, since back() and front() are read next.
    for (std::size_t symbol = 0; symbol < code.lengths.size() && used.size() <= 2; ++symbol)
        if (code.lengths[symbol] > 0)
            used.push_back(int(symbol));
    if (used.size() <= 2 && used.back() < 256) {
        bits.write(1, 1);
        bits.write(std::uint32_t(used.size() - 1), 1);
        if (used.front() > 1) {
            bits.write(1, 1);
            bits.write(std::uint32_t(used.front()), 8);
        } else {
            bits.write(0, 1);
            bits.write(std::uint32_t(used.front()), 1);
        }
        if (used.size() == 2)
            bits.write(std::uint32_t(used.back()), 8);
        return;
    }
    bits.write(0, 1);
    const std::vector<Token> tokens = lengthTokens(code.lengths);
    std::vector<std::uint64_t> counts(kCodeLengthSymbols, 0);
    for (const Token& token : tokens)
        ++counts[std::size_t(token.symbol)];
    const HuffmanCode lengthCode = prefixCode(counts, kCodeLengthCodeLimit);
    // The format stores at least four of these lengths, so 4 to 19 become 0 to 15 in 4 bits.
    // Unused ones at the end of the order are dropped.
    int stored = 4;
    for (int position = 0; position < kCodeLengthSymbols; ++position)
        if (lengthCode.lengths[std::size_t(kCodeLengthOrder[std::size_t(position)])] > 0)
            stored = std::max(stored, position + 1);
    bits.write(std::uint32_t(stored - 4), 4);
    for (int position = 0; position < stored; ++position)
        bits.write(lengthCode.lengths[std::size_t(kCodeLengthOrder[std::size_t(position)])], 3);
    // Zero means that the tokens cover the whole alphabet, which holds because lengthTokens keeps
    // trailing zeros.
    bits.write(0, 1);
    for (const Token& token : tokens) {
        writeSymbol(bits, lengthCode, token.symbol);
        if (token.extra)
            bits.write(std::uint32_t(token.extra->value), token.extra->bits);
    }
}

} // namespace tarnwick::WebPEncoder
