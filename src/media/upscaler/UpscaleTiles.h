#pragma once

#include "media/upscaler/UpscaleNetwork.h"

#include <QImage>
#include <QString>

#include <functional>

namespace tarnwick::Upscaler {

// `source` (RGBA8888, straight alpha) enlarged four times through
// `network` into `result` (4w × 4h RGBA8888, every pixel written, alpha
// 255):
// tiles of 224 × 224 source pixels, each seen through a 256 × 256 window
// with 16 pixels of margin (edges repeated), row of tiles by row, and faded
// linearly into the tiles left of and above them over 64 result pixels.
// Asks `isCancelled` before each tile
// (Failure::cancelled) and calls `progress` with the share done after each.
// Throws Failure::failed (`name`) for an output the network did not give in
// four dimensions of at least 1 × 3 × 1024 × 1024 16- or 32-bit floats, and
// what the network throws.
void enlargeInTiles(const QImage& source, QImage& result, UpscaleNetwork& network, const QString& name,
                    const std::function<void(double)>& progress, const std::function<bool()>& isCancelled);

} // namespace tarnwick::Upscaler
