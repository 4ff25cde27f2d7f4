#pragma once

#include "media/info/ImageInfo.h"

#include <QString>

#include <optional>

namespace tarnwick {

// Everything the head of a still picture tells of its first image, read
// without decoding a pixel (but for an Apple icon file, whose largest entry
// Qt sizes only by decoding it): what the file lists show (ImageInfo), the
// format's type identifier, the number of images, and what its Exif says
// of the camera, the capture, the orientation and the location. Formats Qt
// reads (JPEG, PNG, TIFF, GIF, WebP, BMP, ICNS …), Photoshop files and
// OpenEXR by their headers, and HEIC and AVIF through libheif; the size from the reader's head, the colour model and bits from
// the file's own header (PictureColorModel) before the reader's pixel
// format, the resolution from the Exif (its unit heeded), else a JPEG's
// JFIF segment or a PNG's head; the colour profile's name from the
// embedded profile (a PNG's through its head, PngHeaderProbe). Exif, GPS
// and profiles through libexiv2, whose checks refuse cyclic or oversized
// directories.
struct ImageProbe {
    // "public.jpeg", "public.png", "com.adobe.photoshop-image" …; "unknown"
    // for a format read without one.
    QString typeIdentifier;
    ImageInfo picture;
    // The horizontal resolution as stated (picture.dpi holds it rounded).
    std::optional<double> dpi;
    qint64 frames = 1;  // images in the file: pages, animation frames
    std::optional<int> orientation;  // the Exif orientation, 1 to 8, when tagged
    std::optional<QString> make;
    std::optional<QString> model;
    std::optional<QString> software;
    std::optional<QString> dateTimeOriginal;  // as stored: "2019:07:14 18:30:00"
    bool hasGPS = false;  // a GPS directory with at least one entry

    // The facts of the file at `path` (path text, NativePath.h). Only a
    // regular file is read, also behind a link; none for anything else, a
    // file no reader knows, a damaged head or no size above zero.
    // Blocking; any thread but the main one, several at once.
    static std::optional<ImageProbe> read(const QString& path);
};

} // namespace tarnwick
