#pragma once

#include "capture/recorder/RecordingFormat.h"

#include <QtGlobal>

namespace tarnwick {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The movie's size for a capture of `width` × `height` pixels: scaled down
// (never up) until the longer side and the pixel count fit the format's
// codec, each side even and at least 16.
PixelSize outputSize(int width, int height, RecordingFormat format);

// The average video bit rate of an output size: 6 bits a pixel at 30 frames
// a second, at most 40 Mbit/s, both growing with the square root of the
// frame rate (below 1 counted as 1) and 0.6 of that for HEVC.
qint64 averageVideoBitRate(int width, int height, RecordingFormat format, int frameRate);

} // namespace tarnwick
