#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

// Still pictures made at test time with the libraries a camera or an editor
// would write them with: libjpeg (CMYK too, which Qt cannot write),
// libtiff (several pages), libexiv2 (Exif, GPS and embedded profiles) and
// lcms2 (the profiles). Each returns false, with a test failure, when the
// library refuses.
namespace tarnwick::test {

// A JPEG of `width` × `height` with 1 (grey), 3 (RGB) or 4 (CMYK, with
// Adobe's marker) components, whose JFIF segment states no resolution.
bool writeJpeg(const QString& path, int width, int height, int components);

// A JPEG of `components` samples a pixel (1 grey, 3 RGB, 4 CMYK, which
// libjpeg marks with Adobe's marker), stored as YCCK when asked, each row's
// samples filled by `fill`.
struct JpegForm {
    int components = 3;
    int quality = 90;
    bool ycck = false;
};
bool writeJpegRows(const QString& path, int width, int height, const JpegForm& form,
                   const std::function<void(int y, unsigned char* samples)>& fill);

// A TIFF of `pages` RGB pages of 8 bits.
bool writeTiffPages(const QString& path, int pages, int width, int height);

// Sets Exif entries of the picture at `path`, each value written in the
// tag's own type from its text ("Canon", "6", "200/1", "50/1 5/1 0/1").
bool setExif(const QString& path, const QList<std::pair<const char*, QString>>& entries);

// Embeds an ICC profile into the picture at `path`.
bool embedProfile(const QString& path, const QByteArray& profile);

// An RGB profile with the sRGB curve and the primaries of sRGB, or of
// Display P3, whose description is `description`.
QByteArray srgbProfile(const char* description);
QByteArray displayP3Profile(const char* description);
// A Lab profile (which Qt 6.4's colour spaces do not read) of that
// description.
QByteArray labProfile(const char* description);

// A JPEG whose Exif holds a GPS directory with no entries, and nothing
// else: made by hand, as libexiv2 leaves an empty directory out.
QByteArray withEmptyGpsDirectory(const QByteArray& jpeg);

} // namespace tarnwick::test
