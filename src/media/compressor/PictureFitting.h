#pragma once

#include "media/images/ImageFormat.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// Pictures inside Office packages re-encoded to fit the byte budget the
// package reducer gives each: quality and pixel size may both fall in one
// call, and no metadata but the DPI is written. Pure computation, any
// thread; failures come back as none, never thrown.
namespace tarnwick::Compressor {

// The picture as a JPEG at `quality` (0…1) with the DPI when known.
std::optional<QByteArray> encodeJPEG(const QImage& picture, std::optional<double> dpi, double quality);

struct JPEGFit {
    QByteArray data;
    double quality = 0;
    double scale = 1;  // the product of every shrink; 1 at full size
};

// The picture as a JPEG within `targetBytes`: quality 0.95 when it fits,
// else the best quality down to `floorQuality`; when even the floor misses,
// the picture shrinks by 0.3 to 0.9 (from how far the floor encode is over)
// and the search runs again on the smaller picture, up to 8 times, never
// below 16 pixels a side. The floor encode comes back, over the target,
// when no shrink is left.
std::optional<JPEGFit> fitJPEG(const QImage& picture, qint64 targetBytes, std::optional<double> dpi,
                               double floorQuality);

struct LosslessFit {
    QByteArray data;
    double scale = 1;
};

// The picture encoded losslessly in `format` within `targetBytes`: whole
// when it fits, else at the largest scale down to 0.1 that fits (sides
// never below 16); none when nothing fits.
std::optional<LosslessFit> fitLossless(const QImage& picture, ImageFormat format, qint64 targetBytes,
                                       std::optional<double> dpi);

} // namespace tarnwick::Compressor
