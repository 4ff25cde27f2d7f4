#pragma once

#include "media/images/ImageFormat.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QUrl>

#include <optional>

// Reading pictures and encoding them in a picture format. Synchronous, any
// thread. Pictures are read through Qt's image plugins, HEIC and AVIF
// through libheif, EPS by EPSImage and SVG by rasterizeVector
// (ImageConvertPictures.h); written by Qt's writers (JPEG, PNG, TIFF, BMP),
// libwebp (WebP), libheif (HEIC, AVIF), our icon writers (ICO, ICNS,
// ImageConvertIcons.h) and EPSPreview (EPS).
namespace tarnwick::ImageConvert {

class ConvertError : public Error {
public:
    enum class Reason { unreadable, encodeFailed, writeFailed, folderNotWritable };

    static ConvertError unreadable(const QString& name);
    static ConvertError encodeFailed(const QString& name);
    static ConvertError writeFailed(const QString& name, const QString& reason);
    static ConvertError folderNotWritable(const QString& name);

    Reason reason() const { return reason_; }

private:
    ConvertError(Reason reason, const QString& message) : Error(message), reason_(reason) {}
    Reason reason_;
};

struct LoadedImage {
    QImage image;               // upright: the file's orientation is applied
    std::optional<double> dpi;  // the resolution the file states, if any
};

// The picture in the file: the best one of a file that holds several
// (decodeImage), the raster or preview an EPS carries, an SVG rasterised.
// With `largestSide`, a picture larger than that is read scaled to fit
// inside a square of that side (JPEG decodes at the smaller size). Throws
// `unreadable` with the file's name when the file cannot be read or decoded;
// the EPS reader's own EPSImage::ReadError passes through.
LoadedImage loadImage(const QUrl& url, std::optional<int> largestSide = std::nullopt);

// Every page of a TIFF file, in page order; of any other file its one
// picture, as loadImage reads it. Throws `unreadable` as loadImage does,
// also for a TIFF page that cannot be decoded.
QList<LoadedImage> loadPages(const QUrl& url);

// The formats `encode` writes on this machine, in case order: JPEG, PNG,
// TIFF, WebP, BMP, ICO, EPS and ICNS, with HEIC and AVIF where libheif has
// their encoder. Asked of libheif once.
const QList<ImageFormat>& writableFormats();

// The picture encoded as a file of `format`; `name` is the output file's
// name for messages, `quality` 0…1 the share of the best quality a lossy
// encoder is asked for, `dpi` the resolution to record (not in BMP).
// JPEG, BMP and EPS are flattened onto white. Written: JPEG, PNG, TIFF,
// BMP, WebP (lossy below quality 0.995, lossless from there up), ICO,
// ICNS, EPS (at 72 dpi without `dpi`), and HEIC and AVIF where
// this machine's libheif has their encoder. Any other format, or an encoder
// that fails, throws `encodeFailed` with the name; WebP's own errors pass
// through. A TIFF is written with LZW when
// `compressTIFF`, else uncompressed.
QByteArray encode(const QImage& image, ImageFormat format, std::optional<double> dpi, const QString& name,
                  double quality, bool compressTIFF = false);

} // namespace tarnwick::ImageConvert
