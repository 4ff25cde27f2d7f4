#pragma once

#include "media/compressor/CarriedMetadata.h"
#include "media/compressor/ImageMethod.h"
#include "media/images/ImageFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::Compressor {

// A picture reduced in memory: the encoded file, how it was made (for the
// user), the extension the data needs (the source's own, case kept, or
// "jpg" or "png") and whether Lock resolution made it a full-size lossless
// re-save.
struct ImageResult {
    QByteArray data;
    QString note;
    QString outExt;
    bool lockedLossless = false;
};

// The decoded `picture` of the file `source` (`sourceBytes` long) encoded
// towards `targetBytes`. Compression, and any method under Lock resolution,
// keeps the pixel size and searches the quality (a JPEG, WebP or HEIC in its
// own format; an opaque lossless picture as JPEG when `allowJPEG`; any
// other lossless picture only re-saved whole under Lock resolution, else
// CompressError::needsResolution). Resolution keeps quality 0.85 and
// searches the pixel size, never below 16 pixels a side. A source holding
// several pictures or pages is refused with CompressError::failed, since a
// copy would keep only the first. The copy keeps the source's Exif (without
// its pixel sizes), GPS and IPTC. Reads the source only for its picture
// count and notes; writes nothing; any thread. The caller refuses data that
// is not smaller than the source.
ImageResult reduceImage(const QImage& picture, std::optional<double> dpi, const QUrl& source, qint64 sourceBytes,
                        qint64 targetBytes, bool allowJPEG, ImageMethod method, bool lockResolution);

struct QualityFit {
    std::optional<QByteArray> data;
    double quality = 0;
};

// The best quality between `low` and `high` whose full-size encode fits
// `targetBytes`: `high` when it fits at once, else nine halvings; when
// none fits, the encode at `low` whatever its size (quality 0 and no data
// when even that fails).
QualityFit fitQuality(const QImage& picture, ImageFormat format, qint64 targetBytes, std::optional<double> dpi,
                      double low, double high, const CarriedMetadata& metadata);

// One full-size encode: at quality 0.85 when `lossy`, lossless otherwise.
std::optional<QByteArray> encodeImage(const QImage& picture, bool lossy, ImageFormat format,
                                      std::optional<double> dpi, const CarriedMetadata& metadata);

// Whether no pixel of the picture lets anything show through.
bool isOpaque(const QImage& picture);

// "scaled to W × H" for the picture's sides times `scale`, truncated.
QString scaledNote(const QImage& picture, double scale);

} // namespace tarnwick::Compressor
