#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace tarnwick::EXR {

struct Header;

// The decompression steps of OpenEXR blocks, usable on their own (the FBX
// reader inflates its arrays with zlibInflate). Each produces exactly the
// size asked for or throws EXRError::corrupt; none allocates more than that
// size, and a size the input cannot possibly produce is refused before any
// allocation, so a block claiming to inflate far beyond its lines costs
// nothing.

// `data` is a zlib stream (two-byte head, DEFLATE, Adler-32 not checked)
// inflated to exactly `size` bytes; output past `size` is never produced.
// Throws corrupt "zlib" for fewer than 3 bytes, a damaged stream or a size
// no stream of this length reaches, and "zlib length N ≠ size" when the
// stream ends short.
QByteArray zlibInflate(QByteArrayView data, std::uint64_t size);

// The same into `out`, which holds `size` bytes, for callers that reuse
// one buffer for many blocks.
void zlibInflateInto(QByteArrayView data, char* out, std::uint64_t size);

// Run-length data (count byte: negative → that many literal bytes,
// otherwise the next byte count + 1 times) expanded to exactly `size` bytes
// and then unpredicted and interleaved. Throws corrupt "rle" for a run cut
// short and "rle length N ≠ size" for another length.
QByteArray decodeRLE(QByteArrayView data, std::uint64_t size);

// A PXR24 block of `lines` scan lines of `header`'s channels and data
// window width, back to plain little-endian samples (floats keep their 24
// high bits, the low byte 0).
QByteArray decodePXR24(QByteArrayView data, const Header& header, std::uint64_t lines);

// Undoes the byte predictor of ZIP and RLE blocks and interleaves the two
// halves of the buffer again.
QByteArray unpredictAndInterleave(QByteArray bytes);

// The same from `bytes` (changed in place by the predictor) into `out`,
// both `size` bytes long.
void unpredictAndInterleaveInto(char* bytes, std::uint64_t size, char* out);

// The 16 bits of an IEEE 754 half as the float of the same value
// (subnormals, infinities, NaN payloads and −0 included).
float halfToFloat(std::uint16_t half);

} // namespace tarnwick::EXR
