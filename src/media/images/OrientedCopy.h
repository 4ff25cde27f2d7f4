#pragma once

#include <QImage>

namespace tarnwick {

// Copies `image` into `upright` turned and mirrored as the EXIF
// orientation 2…8 says, every pixel moved whole, in square tiles so that
// a turn reads and writes memory a cache line at a time, bands of rows on
// several threads. `upright` has the image's format and its size
// (transposed for orientations 5 to 8). Only pictures of whole bytes a
// pixel (8, 16, 32 or 64 bits) are copied; answers whether it was.
bool copyOriented(const QImage& image, int orientation, QImage& upright);

} // namespace tarnwick
