#pragma once

#include "media/formats/ExrImage.h"

#include <QByteArrayView>

#include <cstdint>

namespace tarnwick::EXR {

struct Header;

// The most pixels a picture may have, and the most bytes its planes may
// take together (pixels × channels × 4).
inline constexpr std::int64_t maxPixels = 399'999'999;
inline constexpr std::uint64_t planeBudget = std::uint64_t{4} << 30;

// Scan lines in one block of compression `code` (codes above 9 as 9).
int linesPerBlock(int code);

// The pixels of a single-part, scan-line, flat file held in `data` whose
// compression is NONE, RLE, ZIPS, ZIP or PXR24, decoded on several threads
// into one float plane per channel; `decoder` is "native". Throws
// EXRError: corrupt "size" for an empty or over-large data window,
// unsupported "image too large" when the planes would pass the budget,
// corrupt for an offset table, a block head or a block size the file cannot
// hold, for two blocks naming the same rows, and for a block that does not
// decode to its lines; of several damaged blocks the first in the table
// is reported. Nothing is allocated for the planes before the table and
// every block's head have been checked against the file.
EXRImage decodeScanlines(QByteArrayView data, const Header& header);

} // namespace tarnwick::EXR
