/*
 * Fits a recording's picture within the format's area and side limits, and derives a bit rate from
 * size, frame rate and codec.
 */
#include "capture/recorder/OutputSize.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

int evenSide(double side) { return std::max(16, int(side) / 2 * 2); }

} // namespace

PixelSize outputSize(int width, int height, RecordingFormat format)
{
    const double w = std::max(width, 16);
    const double h = std::max(height, 16);
    const double byArea = std::sqrt(double(format.maxPixels()) / (w * h));
    const double bySide = std::min(1.0, format.maxSide() / std::max(w, h));
    // bySide is at most 1, so a small picture is not scaled up.
    const double scale = std::min(byArea, bySide);
    return {evenSide(w * scale), evenSide(h * scale)};
}

qint64 averageVideoBitRate(int width, int height, RecordingFormat format, int frameRate)
{
    const double r = std::sqrt(std::max(frameRate, 1) / 30.0);
    const double q = format.isHEVC() ? 0.6 : 1.0;
    // For 1920 × 1080 without HEVC, 30 frames a second give 12,441,600 and 60 about 17.6 million.
    return qint64(std::min(40'000'000 * r * q, double(width) * height * 6 * r * q));
}

} // namespace tarnwick
