#pragma once

#include "media/images/ImageConvert.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarnwick::Compressor {

// A picture reduced in memory: the encoded file, what was done, the
// extension the data needs (lower case) and whether Lock resolution kept a
// lossless picture lossless at full size.
struct ImageResult {
    QByteArray data;
    QString note;
    QString outExt;
    bool lockedLossless = false;
};

// The picture read from `url` encoded as small as
// it can be towards `targetBytes`, at its full size. A JPEG, WebP, HEIC or
// AVIF source is encoded again in its own format, and an opaque PNG, TIFF
// or BMP as JPEG when `allowJPEG`, each at falling quality until the data
// fits the target; the smallest data tried comes back. Any other picture
// is encoded again losslessly in its own format (as PNG when that format
// has no encoder here), marked lockedLossless when `lockResolution`. The
// encoder's errors pass on. Writes nothing; blocking.
ImageResult reduceImage(const ImageConvert::LoadedImage& picture, const QUrl& url, qint64 targetBytes,
                        bool allowJPEG, bool lockResolution);

} // namespace tarnwick::Compressor
