#pragma once

#include "media/compressor/CarriedMetadata.h"
#include "media/images/ImageFormat.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tarnwick::Compressor {

// One picture encoded in memory as a file of `format`: JPEG through Qt's
// libjpeg-turbo, WebP through libwebp, HEIC and AVIF through libheif where
// this machine has their encoders, PNG, TIFF and BMP through Qt. `quality`
// (0…1) for a lossy encode, none for a lossless one; the DPI, when known,
// and the carried notes are written in (never into WebP, which keeps
// neither); a TIFF is compressed (LZW, the one scheme Qt writes) when its
// source was. None when there is no encoder for the format or it fails.
// Any thread.
std::optional<QByteArray> encodePicture(const QImage& picture, ImageFormat format, std::optional<double> quality,
                                        std::optional<double> dpi, const CarriedMetadata& metadata);

} // namespace tarnwick::Compressor
