#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// WebP files: lossless ones written by our own encoder, lossy ones made
// with libwebp. Pure computation on the caller's thread; calls are
// independent and nothing is written to disk.
namespace tarnwick::WebPEncoder {

class EncodeError : public Error {
public:
    enum class Reason { empty, tooLarge, failed };

    static EncodeError empty();
    static EncodeError tooLarge();
    static EncodeError failed();

    Reason reason() const { return reason_; }

private:
    EncodeError(Reason reason, const QString& message) : Error(message), reason_(reason) {}
    Reason reason_;
};

// A lossy WebP file of the picture: `pixels` are width × height words
// 0xAARRGGBB, rows from the top, alpha not premultiplied, reaching the
// encoder unchanged. The quality (0…1, clamped) becomes libwebp's factor
// 0…100. Throws `empty` when a side is below 1 or the word count is wrong,
// `tooLarge` when a side is 16384 or more, `failed` when libwebp gives
// nothing.
QByteArray encodeLossy(int width, int height, std::span<const quint32> pixels, double quality);

// A lossless WebP file of the picture, in the words `encodeLossy` takes:
// one VP8L chunk with the subtract-green and predictor transforms, one
// group of prefix codes and literal pixels only, so any conforming decoder
// gives back every word exactly (transparent pixels keep their colour).
// Throws `empty` when a side is below 1 or the word count is wrong,
// `tooLarge` when a side is above 16384; any other picture encodes.
QByteArray encodeLossless(int width, int height, std::span<const quint32> pixels);

// One prefix code of the lossless bitstream.
struct HuffmanCode {
    std::vector<std::uint8_t> lengths;  // per symbol of the alphabet, 0 when unused
    // Per symbol its code, bit-reversed within its length because the
    // writer sends the first bit of a code as its lowest bit.
    std::vector<std::uint16_t> bits;
    bool single = false;  // one symbol used: it is written with zero bits
};

// One step of a run-length coded list of code lengths: a length 0–15, or
// 16 (repeat the previous non-zero length), 17 or 18 (runs of zeros) with
// their extra bits.
struct Token {
    struct Extra {
        int value = 0;
        int bits = 0;
        bool operator==(const Extra&) const = default;
    };
    int symbol = 0;
    std::optional<Extra> extra;
    bool operator==(const Token&) const = default;
};

} // namespace tarnwick::WebPEncoder
